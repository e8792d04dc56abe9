// Whether this window's local storage keeps what is written to it. The engine takes a write at
// once and finds only later that it cannot keep it (a full disk, a database it cannot open): it
// then forgets the value. So a value is read back after a while, not at once.
import { STORAGE_CHECK_KEY, readStored, removeStored, writeStored } from './kit/localStore';
import { createOnceNotice } from './onceNotice';

export const STORAGE_CHECK_DELAY_MS = 2_000;

const refused = createOnceNotice<void>();
let checking = false;

const refuse = () => refused.raise();

/** Writes a probe and reads it back later; a probe that is gone says the storage keeps nothing. */
export function checkStorageKeeps(): void {
  if (refused.raised() || checking) return;
  const probe = crypto.randomUUID();
  if (!writeStored(STORAGE_CHECK_KEY, probe)) {
    refuse();
    return;
  }
  checking = true;
  setTimeout(() => {
    checking = false;
    const kept = readStored(STORAGE_CHECK_KEY) === probe && removeStored(STORAGE_CHECK_KEY);
    if (!kept) refuse();
  }, STORAGE_CHECK_DELAY_MS);
}

/** Calls `listener` once the storage has been found not to keep what it is given. */
export function onStorageRefused(listener: () => void): () => void {
  return refused.listen(listener);
}
