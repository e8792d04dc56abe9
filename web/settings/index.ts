export { SettingsModal } from './SettingsModal';
export type { SettingsModalProps } from './SettingsModal';
