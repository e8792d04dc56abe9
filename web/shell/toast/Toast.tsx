import { useEffect, useState } from 'react';

export interface ToastItem {
  id: number;
  message: string;
}

interface ToastProps {
  toast: ToastItem;
  onDismiss: (id: number) => void;
}

const ENTER_DELAY_MS = 10;

export function Toast({ toast, onDismiss }: ToastProps) {
  // Mount hidden and slightly raised, then slide into place.
  const [entered, setEntered] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setEntered(true), ENTER_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  return (
    <div
      role="alert"
      onClick={() => onDismiss(toast.id)}
      className={`pointer-events-auto cursor-pointer max-w-md px-4 py-2.5 rounded-lg border border-red-500/40 bg-red-950/80 backdrop-blur-md shadow-lg text-sm text-gray-100 transition-all duration-200 ${
        entered ? 'opacity-100 translate-y-0' : 'opacity-0 -translate-y-2'
      }`}
    >
      {toast.message}
    </div>
  );
}
