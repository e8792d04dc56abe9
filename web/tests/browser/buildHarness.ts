// Builds every harness page once per run, into a temporary folder the tests serve from.
import react from '@vitejs/plugin-react';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'vite';
import type { TestProject } from 'vitest/node';

declare module 'vitest' {
  export interface ProvidedContext {
    harnessDir: string;
  }
}

const pagesDir = new URL('./pages/', import.meta.url).pathname;
const webDir = new URL('../../', import.meta.url).pathname;

export default async function setup(project: TestProject) {
  const outDir = mkdtempSync(join(tmpdir(), 'velunta-harness-'));
  const pages = readdirSync(pagesDir).filter((name) => name.endsWith('.html'));
  const cwd = process.cwd();
  // Tailwind reads its configuration, and the sources it scans, relative to the working folder.
  process.chdir(webDir);
  try {
    await build({
      configFile: false,
      root: pagesDir,
      base: '/',
      logLevel: 'warn',
      plugins: [react()],
      build: {
        outDir,
        emptyOutDir: true,
        minify: false,
        sourcemap: false,
        reportCompressedSize: false,
        rollupOptions: { input: Object.fromEntries(pages.map((page) => [page, join(pagesDir, page)])) },
      },
    });
  } finally {
    process.chdir(cwd);
  }
  project.provide('harnessDir', outDir);
  return () => rmSync(outDir, { recursive: true, force: true });
}
