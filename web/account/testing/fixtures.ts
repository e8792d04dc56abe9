// Records shared by the account tests.
export const userId = '0b6a2c1e-1f1b-4c1a-9d7e-2f1a3b4c5d6e';

export const sessionUser = { id: userId, name: 'Ana', email: 'ana@example.com' };

export const profile = {
  id: userId,
  name: 'Ana',
  email: 'ana@example.com',
  phone: null,
  startTime: '07:00',
  endTime: '23:00',
  onboardingCompletedAt: '2025-01-02T10:00:00.000Z',
  createdAt: '2025-01-01T00:00:00.000Z',
  updatedAt: '2025-01-01T00:00:00.000Z',
};

/** A copy of the record without the named member. */
export function without<T extends object, K extends keyof T>(record: T, key: K): Omit<T, K> {
  const copy = { ...record };
  delete copy[key];
  return copy;
}
