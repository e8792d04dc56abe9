// A menu of the list: a transparent backdrop over the whole window that closes it, and a panel
// opening below or above its anchor as placed.
import type { ReactNode } from 'react';
import { dropdownPanelClass } from '../../shell/kit';
import type { MenuPlacement } from './placeMenu';

export interface ListMenuProps {
  placement: MenuPlacement;
  minWidth: number;
  label: string;
  onClose: () => void;
  children: ReactNode;
  align?: 'left' | 'right';
}

// Pressing the backdrop or the panel must not take the focus from a text field being typed in.
const keepFocus = (event: { preventDefault: () => void; target: EventTarget | null }) => {
  if (!(event.target instanceof HTMLInputElement)) event.preventDefault();
};

export function ListMenu({ placement, minWidth, label, onClose, children, align = 'left' }: ListMenuProps) {
  const side = placement.direction === 'up' ? 'bottom-full mb-1' : 'top-full mt-1';
  return (
    <>
      <div
        data-testid="menu-backdrop"
        className="fixed inset-0 z-40"
        onMouseDown={keepFocus}
        onClick={(event) => {
          event.stopPropagation();
          onClose();
        }}
      />
      <div
        role="menu"
        aria-label={label}
        onMouseDown={keepFocus}
        className={`${dropdownPanelClass} ${side} ${align === 'right' ? 'right-0' : 'left-0'} overflow-y-auto`}
        style={{ minWidth, maxHeight: placement.maxHeight }}
      >
        {children}
      </div>
    </>
  );
}
