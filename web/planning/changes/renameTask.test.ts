import { afterEach, describe, expect, it, vi } from 'vitest';
import { renameTaskSteps } from './renameTask';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

describe('renameTaskSteps', () => {
  it('shows and sends the title, puts back the one shown before and resolves true once saved', async () => {
    const log: Call[] = [];
    recordingServices(log);
    const steps = renameTaskSteps(recordingStore(log), 't1', 'Ler o livro', 'Ler');
    expect(await walkSteps(log, steps)).toEqual({
      applied: [['applyTaskPatch', 't1', { title: 'Ler o livro' }]],
      requested: [['taskService.updateTask', 't1', { title: 'Ler o livro' }]],
      kept: [],
      reverted: [['applyTaskPatch', 't1', { title: 'Ler' }]],
    });
    await expect(steps.request()).resolves.toBe(true);
  });
});
