// What a test hands its harness page: the backend's data and the requests that must fail.
import type { PlanningSeed, ScriptedFailure, SentRequest } from '../../../planning/testing/fakeBackend';

export interface HarnessScenario {
  seed?: PlanningSeed;
  failures?: ScriptedFailure[];
  /** Settings of the page itself (which day it shows, how many days). */
  options?: Record<string, string | number | boolean>;
}

/** What a harness page offers the test on `window.__harness`. */
export interface HarnessWindow {
  requests: SentRequest[];
  changes(): SentRequest[];
}

declare global {
  interface Window {
    __harnessScenario?: HarnessScenario;
    __harness?: HarnessWindow;
  }
}
