// The loads of the store that are on their way, one per slice: asking for a slice while its load
// is running waits for that load instead of sending the request again.
export interface RunningLoads<Slice extends string> {
  /** Runs `load` unless a load of `slice` is running, in which case it waits for that one. */
  share(slice: Slice, load: () => Promise<void>): Promise<void>;
  /** Forgets the running loads: the next ask sends again (after a change of user). */
  forget(): void;
}

export function createRunningLoads<Slice extends string>(): RunningLoads<Slice> {
  let running = new Map<Slice, Promise<void>>();
  return {
    share(slice, load) {
      const held = running.get(slice);
      if (held) return held;
      const loads = running;
      const started = load().finally(() => {
        if (loads.get(slice) === started) loads.delete(slice);
      });
      loads.set(slice, started);
      return started;
    },
    forget() {
      running = new Map();
    },
  };
}
