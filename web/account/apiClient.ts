// The window's one backend client: base URL, timeout, bearer token, and one shared token renewal
// on 401 with the requests refused meanwhile held back and replayed.
import axios, { AxiosError, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios';
import { eventService } from '../shell/events/eventService';
import { authStore } from './authStore';
import { noteBackendOutcome } from './backendAnswers';
import { pageLocation } from './pageLocation';
import { summarizeFailure } from './requestLog';

const backendUrl: string =
  (import.meta.env.VITE_BACKEND_URL as string | undefined) ?? 'http://localhost:3000';

/** How long a request waits for its answer. */
export const REQUEST_TIMEOUT_MS = 30_000;

export const apiClient = axios.create({
  baseURL: backendUrl,
  timeout: REQUEST_TIMEOUT_MS,
  headers: { 'Content-Type': 'application/json' },
});

interface RetryableConfig extends InternalAxiosRequestConfig {
  _retry?: boolean;
}

type RefreshWaiter = (token: string | null) => void;

let accessToken: string | null = null;
let refreshInProgress = false;
let refreshWaiters: RefreshWaiter[] = [];

export function setAccessToken(token: string | null): void {
  accessToken = token;
}

export function addRefreshWaiter(waiter: RefreshWaiter): void {
  refreshWaiters.push(waiter);
}

export function releaseRefreshWaiters(token: string | null): void {
  const waiters = refreshWaiters;
  refreshWaiters = [];
  for (const waiter of waiters) waiter(token);
}

function sendsWithoutBearer(method: string, path: string): boolean {
  const isSignUp = method === 'post' && (path === '/user' || path.endsWith('/user'));
  return (
    isSignUp ||
    path.includes('/user/login') ||
    path.includes('/user/refresh') ||
    path.includes('/user/auth/google')
  );
}

// Sign-in, refresh and Google calls answer 401 for reasons a new access token cannot fix.
function excludedFromRenewal(url: string): boolean {
  return url.includes('/user/login') || url.includes('/user/auth/') || url.includes('/user/refresh');
}

function isPendingGooglePoll(error: AxiosError): boolean {
  return error.response?.status === 404 && (error.config?.url ?? '').includes('/user/auth/google/poll/');
}

apiClient.interceptors.request.use((config) => {
  const path = (config.url ?? '').split('?')[0] ?? '';
  const method = (config.method ?? 'get').toLowerCase();
  if (accessToken === null || sendsWithoutBearer(method, path)) {
    config.headers.delete('Authorization');
  } else {
    config.headers.set('Authorization', `Bearer ${accessToken}`);
  }
  return config;
});

// Registered before the renewal step, so it sees each answer as it came, before any replay.
apiClient.interceptors.response.use(
  (response) => {
    noteBackendOutcome(true);
    return response;
  },
  (error: unknown) => {
    if (axios.isAxiosError(error) && error.config) noteBackendOutcome(error.response !== undefined);
    return Promise.reject(error);
  },
);

function waitForRenewal(config: RetryableConfig, refused: AxiosError): Promise<AxiosResponse> {
  return new Promise((resolve, reject) => {
    addRefreshWaiter((token) => {
      if (token) apiClient.request(config).then(resolve, reject);
      else reject(refused);
    });
  });
}

async function renewAndReplay(config: RetryableConfig, refused: AxiosError): Promise<AxiosResponse> {
  refreshInProgress = true;
  console.log('🔄 Access token expired, refreshing...');
  let token: string | null;
  try {
    token = await authStore.refreshAccessToken();
  } catch (renewalError) {
    refreshInProgress = false;
    console.error('❌ Failed to refresh token:', renewalError);
    setAccessToken(null);
    releaseRefreshWaiters(null);
    await authStore.clearAuthData();
    if (pageLocation.currentPath() !== '/task-window') pageLocation.load('/auth');
    throw renewalError;
  }
  refreshInProgress = false;

  if (!token) {
    releaseRefreshWaiters(null);
    return rejectLogged(refused);
  }
  console.log('✅ Access token refreshed successfully');
  setAccessToken(token);
  void eventService.emitAuthTokenChanged();
  releaseRefreshWaiters(token);
  return apiClient.request(config);
}

function rejectLogged(error: unknown): Promise<never> {
  console.error('Response error:', summarizeFailure(error));
  return Promise.reject(error);
}

apiClient.interceptors.response.use(undefined, (error: unknown) => {
  if (!axios.isAxiosError(error) || !error.config) return rejectLogged(error);
  const config: RetryableConfig = error.config;

  if (error.response?.status === 401 && !config._retry && !excludedFromRenewal(config.url ?? '')) {
    config._retry = true;
    if (refreshInProgress) return waitForRenewal(config, error);
    return renewAndReplay(config, error);
  }
  if (isPendingGooglePoll(error)) return Promise.reject(error);
  return rejectLogged(error);
});
