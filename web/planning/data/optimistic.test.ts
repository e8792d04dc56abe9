import { afterEach, describe, expect, it, vi } from 'vitest';
import { noteBackendOutcome } from '../../account/backendAnswers';
import { NoAnswerError } from './failure';
import { OUTCOME_UNKNOWN_MESSAGE, runOptimistic } from './optimistic';
import { LATE_LANDING_MS, RELOAD_RETRY_FIRST_MS } from './reloadWhenAnswered';
import { isTempId, newTempId, newTempScheduleId } from './tempIds';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  noteBackendOutcome(true);
});

function harness(request: () => Promise<string>, onSuccess?: (r: string) => void) {
  const store = { value: 'old' };
  const log: string[] = [];
  const update = {
    apply: () => {
      store.value = 'new';
      log.push('apply');
    },
    revert: () => {
      store.value = 'old';
      log.push('revert');
    },
    request: () => {
      log.push(`request sees ${store.value}`);
      return request();
    },
    onSuccess,
    errorMessage: 'Não foi possível renomear a tarefa.',
    showError: vi.fn(),
    refetchOnFailure: vi.fn(),
  };
  return { store, log, update };
}

describe('runOptimistic', () => {
  it('applies before the request and resolves with its result', async () => {
    const onSuccess = vi.fn();
    const { store, log, update } = harness(() => Promise.resolve('server'), onSuccess);
    await expect(runOptimistic(update)).resolves.toBe('server');
    expect(log).toEqual(['apply', 'request sees new']);
    expect(store.value).toBe('new');
    expect(onSuccess).toHaveBeenCalledWith('server');
    expect(update.showError).not.toHaveBeenCalled();
    expect(update.refetchOnFailure).not.toHaveBeenCalled();
  });

  it.each([
    ['the request fails', () => Promise.reject(new Error('500')), undefined],
    [
      'onSuccess throws',
      () => Promise.resolve('server'),
      () => {
        throw new Error('bad answer');
      },
    ],
  ])('when %s: one revert, one toast, one reload, resolves null', async (_name, request, onSuccess) => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { store, log, update } = harness(request, onSuccess);
    await expect(runOptimistic(update)).resolves.toBeNull();
    await Promise.resolve();
    expect(store.value).toBe('old');
    expect(log.filter((step) => step === 'revert')).toHaveLength(1);
    expect(update.showError).toHaveBeenCalledTimes(1);
    expect(update.showError).toHaveBeenCalledWith('Não foi possível renomear a tarefa.');
    expect(update.refetchOnFailure).toHaveBeenCalledTimes(1);
    // What failed, as its summary: a request's own error would carry the bearer token.
    expect(consoleError).toHaveBeenCalledWith('Não foi possível renomear a tarefa.', expect.any(String));
  });

  it('does not wait for the reload', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { update } = harness(() => Promise.reject(new Error('x')));
    update.refetchOnFailure = vi.fn(() => new Promise(() => {}));
    await expect(runOptimistic(update)).resolves.toBeNull();
  });

  it('lets an exception of apply reach the caller and sends nothing', async () => {
    const request = vi.fn(() => Promise.resolve('x'));
    await expect(
      runOptimistic({
        apply: () => {
          throw new Error('boom');
        },
        revert: vi.fn(),
        request,
        errorMessage: 'x',
        showError: vi.fn(),
      }),
    ).rejects.toThrow('boom');
    expect(request).not.toHaveBeenCalled();
  });
});

describe('temporary ids', () => {
  it('are "temp-" or "temp-sch-" and a canonical UUID', () => {
    expect(newTempId()).toMatch(/^temp-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(newTempScheduleId()).toMatch(/^temp-sch-[0-9a-f-]{36}$/);
    expect(isTempId(newTempScheduleId())).toBe(true);
    expect(isTempId('7f1c2f4e-0000-4000-8000-000000000000')).toBe(false);
    expect(isTempId(null)).toBe(false);
  });
});

describe('runOptimistic, when the backend never answered', () => {
  const settle = () => vi.advanceTimersByTimeAsync(0);

  it('keeps the change, says the outcome is unknown, and reloads at once when the backend answers', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { store, log, update } = harness(() => Promise.reject(new NoAnswerError('Failed to update task')));
    await expect(runOptimistic(update)).resolves.toBeNull();
    await Promise.resolve();
    await Promise.resolve();
    expect(store.value).toBe('new');
    expect(log).not.toContain('revert');
    expect(update.showError).toHaveBeenCalledExactlyOnceWith(OUTCOME_UNKNOWN_MESSAGE);
    expect(update.refetchOnFailure).toHaveBeenCalledTimes(1);
  });

  it('while the backend stays away, reloads again at its next answer, once more when the write can no longer land, then stops', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { update } = harness(() => {
      noteBackendOutcome(false);
      return Promise.reject(new NoAnswerError('Failed to create tasks'));
    });
    update.refetchOnFailure.mockImplementation(() => noteBackendOutcome(false));
    await runOptimistic(update);
    await settle();
    expect(update.refetchOnFailure).toHaveBeenCalledTimes(1);

    // Nobody else asks: the wait runs out and it tries again, still without an answer.
    await vi.advanceTimersByTimeAsync(RELOAD_RETRY_FIRST_MS);
    expect(update.refetchOnFailure).toHaveBeenCalledTimes(2);

    // Another request gets an answer before the next wait ends: the reload runs then, and gets one.
    update.refetchOnFailure.mockImplementation(() => noteBackendOutcome(true));
    noteBackendOutcome(true);
    await settle();
    expect(update.refetchOnFailure).toHaveBeenCalledTimes(3);
    await vi.advanceTimersByTimeAsync(LATE_LANDING_MS - RELOAD_RETRY_FIRST_MS);
    expect(update.refetchOnFailure).toHaveBeenCalledTimes(4);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(update.refetchOnFailure).toHaveBeenCalledTimes(4);
    expect(vi.getTimerCount()).toBe(0);
  });
});
