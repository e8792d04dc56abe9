import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Testing Library only cleans up by itself when test globals are on; they are off here.
afterEach(() => cleanup());

// findBy and waitFor poll for up to this long: on a busy machine a real-provider render can take
// longer than the default second, and a wait that gives up early fails a correct test.
configure({ asyncUtilTimeout: 10_000 });
