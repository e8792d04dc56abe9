// The sign-in service: e-mail sign-in, sign-up, Google sign-in through the default browser, and
// sign-out. Input and answers are validated; the tokens received go to the native session.
import axios from 'axios';
import { z } from 'zod';
import { apiClient } from './apiClient';
import { authStore } from './authStore';
import { openLink } from '../shell/kit/openLink';

const email = z.string().email('Invalid email format');

export const loginRequestSchema = z.object({
  email,
  password: z.string().min(1, 'Password is required'),
});

export const registerRequestSchema = z.object({
  name: z.string().min(1, 'Name is required'),
  email,
  password: z.string().min(6, 'Password must be at least 6 characters'),
  bio: z.string().nullish(),
});

export const loginResponseSchema = z.object({
  access_token: z.string(),
  refresh_token: z.string(),
  user: z.object({ id: z.string().uuid(), name: z.string(), email: z.string().email() }),
});

export const registerResponseSchema = z.object({
  id: z.string().uuid(),
  name: z.string(),
  email: z.string().email(),
  bio: z.string().nullish(),
  timePreferences: z.string().nullish(),
  createdAt: z.string(),
  updatedAt: z.string(),
});

export const googleAuthInitSchema = z.object({
  authUrl: z.string().url(),
  state: z.string(),
});

export type LoginRequest = z.infer<typeof loginRequestSchema>;
export type RegisterRequest = z.input<typeof registerRequestSchema>;
export type LoginResponse = z.infer<typeof loginResponseSchema>;
export type RegisterResponse = z.infer<typeof registerResponseSchema>;

export const GOOGLE_POLL_INTERVAL_MS = 2_000;
export const GOOGLE_POLL_ATTEMPTS = 60;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

async function storeSession(answer: unknown): Promise<LoginResponse> {
  const login = loginResponseSchema.parse(answer);
  // The parsed user holds only id, name and e-mail: that is what the session keeps.
  await authStore.storeAuthData(login.access_token, login.refresh_token, login.user);
  return login;
}

export const authApi = {
  async login(credentials: LoginRequest): Promise<LoginResponse> {
    const body = loginRequestSchema.parse(credentials);
    const response = await apiClient.post('/user/login', body);
    return storeSession(response.data);
  },

  async register(details: RegisterRequest): Promise<RegisterResponse> {
    const body = registerRequestSchema.parse(details);
    const response = await apiClient.post('/user', body);
    return registerResponseSchema.parse(response.data);
  },

  async loginWithGoogle(): Promise<LoginResponse> {
    const init = googleAuthInitSchema.parse((await apiClient.post('/user/auth/google/init')).data);
    await openLink(init.authUrl);
    // The state comes from the backend; encoded so it can only ever be one path segment.
    const pollPath = `/user/auth/google/poll/${encodeURIComponent(init.state)}`;
    for (let attempt = 0; attempt < GOOGLE_POLL_ATTEMPTS; attempt++) {
      await wait(GOOGLE_POLL_INTERVAL_MS);
      try {
        const response = await apiClient.get(pollPath);
        return await storeSession(response.data);
      } catch (error) {
        const stillPending = axios.isAxiosError(error) && error.response?.status === 404;
        if (!stillPending) throw error;
      }
    }
    throw new Error('Tempo esgotado aguardando o login com Google');
  },

  logout(): Promise<void> {
    return authStore.clearAuthData();
  },
};
