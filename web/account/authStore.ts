// Page-side wrappers of the native session commands. Native error texts go to the console only;
// callers see fixed messages.
import { z } from 'zod';
import { bridge } from '../shell/bridge';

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

export const authStore = {
  async storeAuthData(token: string, refreshToken: string, user: SessionUser): Promise<void> {
    try {
      await bridge.invoke('store_auth_data', { token, refreshToken, user });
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
