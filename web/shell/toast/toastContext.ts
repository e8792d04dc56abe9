import { createContext, useContext } from 'react';

export interface ToastApi {
  /** Shows one error toast with the message. */
  showError(message: string): void;
}

export const ToastContext = createContext<ToastApi | null>(null);

export function useToast(): ToastApi {
  const value = useContext(ToastContext);
  if (!value) throw new Error('useToast must be used within a ToastProvider');
  return value;
}
