// Page-side wrappers of the native session commands. Native error texts go to the console only;
// callers see fixed messages.
import { z } from 'zod';
import { bridge } from '../shell/bridge';
import { createOnceNotice } from '../shell/onceNotice';

export const sessionUserSchema = z.object({
  id: z.string(),
  name: z.string(),
  email: z.string(),
});

export const authDataSchema = z.object({
  token: z.string(),
  refresh_token: z.string(),
  user: sessionUserSchema,
});

export type SessionUser = z.infer<typeof sessionUserSchema>;
export type AuthData = z.infer<typeof authDataSchema>;

const refreshAnswerSchema = z.string().nullable();

/** Why the shell keeps a session for this run only: no keyring to protect it, or a disk that refused it. */
export type SessionNotKept = 'keyring' | 'disk';
const keepingAnswerSchema = z.object({ notKept: z.enum(['keyring', 'disk']) }).nullable();

/** Raised once, when the shell could keep a session for this run only. */
export const sessionNotKept = createOnceNotice<SessionNotKept>();

export const authStore = {
  async storeAuthData(token: string, refreshToken: string, user: SessionUser): Promise<void> {
    try {
      const answer = await bridge.invoke('store_auth_data', { token, refreshToken, user });
      const keeping = keepingAnswerSchema.safeParse(answer);
      if (keeping.success && keeping.data) sessionNotKept.raise(keeping.data.notKept);
    } catch (error) {
      console.error('Error storing auth data:', error);
      throw new Error('Failed to store auth data');
    }
  },

  /** The renewed access token; null when the shell answered nothing. */
  async refreshAccessToken(): Promise<string | null> {
    try {
      return refreshAnswerSchema.parse(await bridge.invoke('refresh_access_token'));
    } catch (error) {
      console.error('Error refreshing access token:', error);
      throw new Error('Failed to refresh access token');
    }
  },

  /** The stored session, or null; a failing shell reads as signed out. */
  async getAuthData(): Promise<AuthData | null> {
    try {
      return authDataSchema.nullable().parse(await bridge.invoke('get_auth_data'));
    } catch (error) {
      console.error('Error getting auth data:', error);
      return null;
    }
  },

  async clearAuthData(): Promise<void> {
    try {
      await bridge.invoke('clear_auth_data');
    } catch (error) {
      console.error('Error clearing auth data:', error);
      throw new Error('Failed to clear auth data');
    }
  },
};
