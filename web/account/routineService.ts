// The user's routines (a pause is a "blocked" routine) and the request that closes the first-run
// onboarding. Failures reach the caller as the client's error, with status and answer body.
import { z } from 'zod';
import { apiClient } from './apiClient';

const dayTime = z.string().regex(/^\d{2}:\d{2}$/, 'Expected HH:MM');

export const routineSchema = z.object({
  id: z.string().uuid(),
  userId: z.string().uuid(),
  name: z.string(),
  startTime: dayTime.nullish(),
  endTime: dayTime.nullish(),
  kind: z.enum(['preference', 'blocked']),
  daysOfWeek: z.array(z.number().int().min(0).max(6)).default([]),
  createdAt: z.string().datetime({ offset: true }),
  updatedAt: z.string().datetime({ offset: true }),
});

export type Routine = z.infer<typeof routineSchema>;

/** What the page sends for a pause; all five keys always go out. */
export interface RoutineFields {
  name: string;
  startTime: string;
  endTime: string;
  kind: 'blocked';
  /** 0 = Sunday .. 6; empty means every day. */
  daysOfWeek: number[];
}

export interface OnboardingCompletionRequest {
  dayStartTime?: string;
  dayEndTime?: string;
  routines: RoutineFields[];
  skipped: false;
  markComplete: boolean;
}

/** The fields of the completion answer that the page reads; the rest is passed through. */
export interface OnboardingCompletionAnswer {
  startTime?: string | null;
  endTime?: string | null;
  onboardingCompletedAt?: string | null;
  [key: string]: unknown;
}

/** Builds the completion body in its key order, leaving out an empty day start or end. */
export function onboardingCompletionRequest(options: {
  dayStartTime: string;
  dayEndTime: string;
  routines: RoutineFields[];
  markComplete: boolean;
}): OnboardingCompletionRequest {
  return {
    ...(options.dayStartTime ? { dayStartTime: options.dayStartTime } : {}),
    ...(options.dayEndTime ? { dayEndTime: options.dayEndTime } : {}),
    routines: options.routines,
    skipped: false,
    markComplete: options.markComplete,
  };
}

export const routineService = {
  async list(): Promise<Routine[]> {
    const response = await apiClient.get('/user/routines');
    return z.array(routineSchema).parse(response.data);
  },

  async create(fields: RoutineFields): Promise<Routine> {
    const response = await apiClient.post('/user/routines', fields);
    return routineSchema.parse(response.data);
  },

  async update(id: string, fields: RoutineFields): Promise<Routine> {
    const response = await apiClient.patch(`/user/routines/${id}`, fields);
    return routineSchema.parse(response.data);
  },

  async remove(id: string): Promise<void> {
    await apiClient.delete(`/user/routines/${id}`);
  },

  async completeOnboarding(request: OnboardingCompletionRequest): Promise<OnboardingCompletionAnswer> {
    const response = await apiClient.post('/user/onboarding/complete', request);
    return response.data as OnboardingCompletionAnswer;
  },
};
