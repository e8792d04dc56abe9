export { audioService, createAudioService } from './audioService';
export type { AudioService } from './audioService';
export { createNotificationService, notificationService } from './notificationService';
export type { NotificationService, NotifyOptions } from './notificationService';
