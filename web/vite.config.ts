/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { readFileSync } from 'node:fs';
import { z } from 'zod';
import { loadedOnlyLazily, type ModuleGraph } from './scriptModules';

// Build settings shared with the native build: the JSON file named by VELUNTA_SETTINGS_JSON
// (written by CMake), or else the defaults in the top-level CMakeLists.txt, where they are kept.
const BuildSettings = z.object({
  backendUrl: z.string().url(),
  privacyUrl: z.string().url(),
  supportEmail: z.string().email(),
  supportChatUrl: z.string().url(),
  fontStyleHost: z.string().url(),
  fontFileHost: z.string().url(),
});
type BuildSettings = z.infer<typeof BuildSettings>;

function cmakeDefault(variable: string): string {
  const cmakeLists = readFileSync(new URL('../CMakeLists.txt', import.meta.url), 'utf8');
  const found = new RegExp(`set\\(${variable} "([^"]*)" CACHE`).exec(cmakeLists)?.[1];
  if (found === undefined) throw new Error(`CMakeLists.txt sets no default for ${variable}`);
  return found;
}

function readBuildSettings(): BuildSettings {
  const file = process.env.VELUNTA_SETTINGS_JSON;
  const raw: unknown = file
    ? JSON.parse(readFileSync(file, 'utf8'))
    : {
        backendUrl: cmakeDefault('VELUNTA_BACKEND_URL'),
        privacyUrl: cmakeDefault('VELUNTA_PRIVACY_URL'),
        supportEmail: cmakeDefault('VELUNTA_SUPPORT_EMAIL'),
        supportChatUrl: cmakeDefault('VELUNTA_SUPPORT_CHAT_URL'),
        fontStyleHost: cmakeDefault('VELUNTA_FONT_STYLE_HOST'),
        fontFileHost: cmakeDefault('VELUNTA_FONT_FILE_HOST'),
      };
  const parsed = BuildSettings.safeParse(raw);
  if (!parsed.success) {
    throw new Error(`Invalid build settings (${file ?? 'CMakeLists.txt'}): ${parsed.error.message}`);
  }
  return parsed.data;
}

const settings = readBuildSettings();

// The shell embeds dist/ and hashes every script module into its CSP, so the
// build must emit exactly two modules (main + the lazily loaded one), both
// named index-<hash>.js, and never an inline script. Every screen that loads
// when it is first shown therefore shares the one lazily loaded module.
export default defineConfig({
  plugins: [react()],
  define: {
    'import.meta.env.VITE_BACKEND_URL': JSON.stringify(settings.backendUrl),
    'import.meta.env.VITE_PRIVACY_URL': JSON.stringify(settings.privacyUrl),
    'import.meta.env.VITE_SUPPORT_EMAIL': JSON.stringify(settings.supportEmail),
    'import.meta.env.VITE_SUPPORT_CHAT_URL': JSON.stringify(settings.supportChatUrl),
    'import.meta.env.VITE_FONT_STYLE_HOST': JSON.stringify(settings.fontStyleHost),
    'import.meta.env.VITE_FONT_FILE_HOST': JSON.stringify(settings.fontFileHost),
  },
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        chunkFileNames: 'assets/index-[hash].js',
        // Every module in one of two groups, so that the bundler's own splitting never makes a
        // third module of what the two share. A group takes its modules and no more.
        codeSplitting: {
          includeDependenciesRecursively: false,
          groups: [
            {
              debugName: 'main or lazy',
              name: (id: string, graph: ModuleGraph) => (loadedOnlyLazily(id, graph) ? 'lazy' : 'main'),
            },
          ],
        },
        assetFileNames: (info) =>
          (info.names?.[0] ?? '').endsWith('.css')
            ? 'assets/index-[hash][extname]'
            : 'assets/[name]-[hash][extname]',
      },
    },
  },
  server: { port: 5173, strictPort: true },
  test: {
    environment: 'jsdom',
    globals: false,
    setupFiles: ['./tests/setup.ts'],
    // One zone for every test, in place before any module is imported (formatters are built at
    // import). New York has daylight saving and is never at UTC's offset, so a day that is not 24
    // hours long and a time formatted in UTC by mistake both show.
    env: { TZ: 'America/New_York' },
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    // Deadlines for a busy machine (a two-core one, or one running the browser and native
    // suites beside this): a slow run must take longer, not fail. Fake-timer tests are unaffected.
    testTimeout: 30000,
  },
});
