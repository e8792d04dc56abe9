export { ToastProvider } from './ToastProvider';
export { Toast } from './Toast';
export type { ToastItem } from './Toast';
export { useToast } from './toastContext';
export type { ToastApi } from './toastContext';
