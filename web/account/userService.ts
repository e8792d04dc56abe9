// The signed-in user's profile on the backend.
import axios from 'axios';
import { z } from 'zod';
import { apiClient } from './apiClient';
import { summarizeFailure } from './requestLog';

const instant = z.union([z.string(), z.date()]);

export const userProfileSchema = z.object({
  id: z.string().uuid(),
  name: z.string(),
  email: z.string().email(),
  phone: z.string().nullish(),
  bio: z.string().nullish(),
  startTime: z.string().nullish(),
  endTime: z.string().nullish(),
  onboardingCompletedAt: instant.nullish(),
  createdAt: instant,
  updatedAt: instant,
});

export type UserProfile = z.infer<typeof userProfileSchema>;

/**
 * The backend answered that it has no such user: the session names an account it does not know,
 * which no retry or reconnection mends. Its message is the one of every other failed load.
 */
export class ProfileNotFoundError extends Error {
  constructor() {
    super('Failed to fetch user data');
    this.name = 'ProfileNotFoundError';
  }
}

export const userService = {
  async getUserById(id: string): Promise<UserProfile> {
    try {
      const response = await apiClient.get(`/user/${id}`);
      return userProfileSchema.parse(response.data);
    } catch (error) {
      console.error('Error fetching user:', summarizeFailure(error));
      if (axios.isAxiosError(error) && error.response?.status === 404) {
        throw new ProfileNotFoundError();
      }
      throw new Error('Failed to fetch user data');
    }
  },

  async updateMe(changes: Partial<UserProfile>): Promise<UserProfile> {
    try {
      const response = await apiClient.patch('/user', changes);
      return userProfileSchema.parse(response.data);
    } catch (error) {
      console.error('Error updating user:', summarizeFailure(error));
      throw new Error('Failed to update user');
    }
  },
};
