// Desktop notifications through the page's standard Notification API, which the shell backs with
// the desktop's notification service. Permission is settled once per page load: a denial, or a
// failed check, stays final until the page reloads.
import { bridge } from '../bridge';

export interface NotifyOptions {
  title: string;
  body: string;
  icon?: string;
}

export interface NotificationService {
  notify(options: NotifyOptions): Promise<void>;
}

type PermissionCache = 'unknown' | 'granted' | 'denied';

/**
 * The body as plain text for the desktop's notification server, which reads markup in the body
 * (not in the summary): a task's or an invitation's title must not become a link or an image.
 * The engine hands the body to the server as it is.
 */
export function escapeNotificationBody(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function pageNotification(): typeof Notification {
  if (typeof Notification === 'undefined') throw new Error('Notifications are not supported here');
  return Notification;
}

export function createNotificationService(): NotificationService {
  let cache: PermissionCache = 'unknown';

  const ensurePermission = async (): Promise<boolean> => {
    if (cache === 'granted') return true;
    if (cache === 'denied') return false;
    try {
      const PageNotification = pageNotification();
      // "default" means the page has not been told; the framework knows what it will grant.
      let granted =
        PageNotification.permission !== 'default'
          ? PageNotification.permission === 'granted'
          : (await bridge.notificationPermissionState()) === 'granted';
      console.log('[notificationService] isPermissionGranted →', granted);
      if (!granted) {
        const result = await PageNotification.requestPermission();
        console.log('[notificationService] requestPermission →', result);
        granted = result === 'granted';
      }
      cache = granted ? 'granted' : 'denied';
      return granted;
    } catch (error) {
      console.error('[notificationService] ensurePermission threw:', error);
      cache = 'denied';
      return false;
    }
  };

  return {
    async notify({ title, body, icon }) {
      try {
        const ok = await ensurePermission();
        console.log('[notificationService] notify', { title, body, ok });
        if (!ok) return;
        const PageNotification = pageNotification();
        new PageNotification(title, {
          title,
          body: escapeNotificationBody(body),
          icon,
        } as NotificationOptions);
      } catch (error) {
        console.error('[notificationService] notify threw:', error);
      }
    },
  };
}

/** The page's one notification service. */
export const notificationService = createNotificationService();
