import { type ReactNode } from 'react';
import { useEscapeToClose } from './useEscapeToClose';
import { createPortal } from 'react-dom';

export type ModalSize = 'sm' | 'md' | 'lg' | 'xl';

const sizeClasses: Record<ModalSize, string> = {
  sm: 'max-w-sm',
  md: 'max-w-md',
  lg: 'max-w-2xl',
  xl: 'max-w-4xl',
};

interface ModalProps {
  isOpen: boolean;
  onClose: () => void;
  title?: string;
  size?: ModalSize;
  showCloseButton?: boolean;
  closeOnBackdropClick?: boolean;
  children?: ReactNode;
  /** Kept under the scrolling body, always in view (the dialog's buttons). */
  footer?: ReactNode;
}

export function Modal({
  isOpen,
  onClose,
  title,
  size = 'lg',
  showCloseButton = true,
  closeOnBackdropClick = true,
  children,
  footer,
}: ModalProps) {
  useEscapeToClose(isOpen, onClose);

  if (!isOpen) return null;

  return createPortal(
    <div
      className="fixed inset-0 bg-black/50 backdrop-blur-sm z-[100] flex items-center justify-center p-4"
      onClick={closeOnBackdropClick ? onClose : undefined}
    >
      <div
        role="dialog"
        aria-modal="true"
        className={`bg-surface-raised rounded-lg border border-gray-800 w-full max-h-[85vh] flex flex-col ${sizeClasses[size]}`}
        onClick={(event) => event.stopPropagation()}
      >
        {(title || showCloseButton) && (
          <div className="flex shrink-0 items-center justify-between p-6 pb-0 mb-6">
            {title ? <h2 className="text-xl font-semibold text-white">{title}</h2> : <div />}
            {showCloseButton && (
              <button
                type="button"
                aria-label="Fechar"
                onClick={onClose}
                className="text-gray-400 hover:text-white transition-colors"
              >
                <svg
                  className="w-5 h-5"
                  viewBox="0 0 24 24"
                  fill="none"
                  stroke="currentColor"
                  strokeWidth={2}
                >
                  <path strokeLinecap="round" d="M6 6l12 12M18 6L6 18" />
                </svg>
              </button>
            )}
          </div>
        )}
        {/* However low the window, only the body scrolls: the title and the buttons stay in view. */}
        <div
          className={`min-h-0 flex-1 overflow-y-auto px-6 ${footer ? '' : 'pb-6'} ${title || showCloseButton ? '' : 'pt-6'}`}
        >
          {children}
        </div>
        {footer && <div className="shrink-0 px-6 pb-6">{footer}</div>}
      </div>
    </div>,
    document.body,
  );
}
