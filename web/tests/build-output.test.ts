// @vitest-environment node
// The shell embeds dist/ and puts a digest of every script module into its security policy, so the
// build must emit exactly the main module and the lazily loaded one, and no inline script. The
// main module stays within its size budget by leaving what only some screens need to the lazy one.
// The style sheet must also keep the theme's own rules, which the utility scanner would drop silently.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { globSync } from 'tinyglobby';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import tailwindConfig from '../tailwind.config';

const webRoot = join(import.meta.dirname, '..');
let outDir = '';
let assets: string[] = [];
let html = '';
let report = '';

// The main module's budget, as the build's own report gives its gzip size.
const MAIN_MODULE_BUDGET_KB = 200;

const read = (file: string) => readFileSync(join(outDir, 'assets', file), 'utf8');
const mainModule = () => /<script\b[^>]*\bsrc="\/assets\/([^"]+)"/.exec(html)![1]!;
const lazyModule = () => assets.find((name) => name.endsWith('.js') && name !== mainModule())!;

beforeAll(() => {
  outDir = mkdtempSync(join(tmpdir(), 'velunta-build-'));
  report = execFileSync(
    join(webRoot, 'node_modules', '.bin', 'vite'),
    ['build', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'info'],
    // Built as the shell's build makes it, not in the test runner's mode (which would keep the
    // libraries' development builds).
    { cwd: webRoot, stdio: 'pipe', encoding: 'utf8', env: { ...process.env, NODE_ENV: 'production' } },
  );
  assets = readdirSync(join(outDir, 'assets'));
  html = readFileSync(join(outDir, 'index.html'), 'utf8');
}, 180_000);

afterAll(() => {
  if (outDir) rmSync(outDir, { recursive: true, force: true });
});

describe('the web build', () => {
  it('emits exactly two script modules: the page loads one, which loads the other lazily', () => {
    const scripts = assets.filter((name) => name.endsWith('.js'));
    expect(scripts).toHaveLength(2);
    const loaded = [...html.matchAll(/<script\b[^>]*\bsrc="\/assets\/([^"]+)"/g)].map((m) => m[1]);
    expect(loaded).toHaveLength(1);
    const main = loaded[0]!;
    expect(scripts).toContain(main);
    const lazy = scripts.find((name) => name !== main)!;
    expect(read(main)).toContain(lazy);
  });

  it('loads nothing but the main module at start: the lazy one only through a dynamic import', () => {
    const main = mainModule();
    const lazy = lazyModule();
    expect(html).not.toMatch(/modulepreload/);
    // Every mention of the lazy module in the main one is a dynamic import of it.
    const code = read(main);
    const mentions = code.split(lazy).length - 1;
    expect(mentions).toBeGreaterThan(0);
    expect(code.split(`import(\`./${lazy}\`)`).length - 1).toBe(mentions);
  });

  it(`keeps the main module within ${MAIN_MODULE_BUDGET_KB} kB gzip`, () => {
    const line = report.split('\n').find((text) => text.includes(`assets/${mainModule()} `));
    const gzipKb = Number(/gzip:\s*([\d.]+) kB/.exec(line ?? '')?.[1]);
    expect(gzipKb).toBeGreaterThan(0);
    expect(gzipKb).toBeLessThanOrEqual(MAIN_MODULE_BUDGET_KB);
  });

  it('leaves the onboarding and the intro, which only some users open, to the lazily loaded module', () => {
    const main = mainModule();
    const lazy = lazyModule();
    // The onboarding's greeting and sign-up form, and the intro's first slide.
    for (const text of [
      'Bem-vindo(a) ao Velunta',
      'Crie sua conta',
      'Alterne entre visão de Lista e calendário',
    ]) {
      expect(read(lazy)).toContain(text);
      expect(read(main)).not.toContain(text);
    }
  });

  it('keeps the animation library in the lazily loaded module alone', () => {
    const main = mainModule();
    const lazy = lazyModule();
    expect(read(lazy)).toContain('REMOTION_STUDIO_CONTAINER_ELEMENT');
    expect(read(main)).not.toMatch(/remotion/i);
  });

  it('has no inline script in the page', () => {
    const tags = [...html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)];
    expect(tags.length).toBeGreaterThan(0);
    for (const [, attributes, body] of tags) {
      expect(attributes).toMatch(/\bsrc="/);
      expect(body!.trim()).toBe('');
    }
    expect(html).not.toMatch(/\son[a-z]+=/i);
  });

  it('emits the four Marcellus font files', () => {
    const fonts = assets
      .filter((name) => /^marcellus-.*\.(woff2?|woff)$/.test(name))
      .map((name) => name.replace(/-[\w-]{8}\./, '.'));
    expect(fonts.sort()).toEqual([
      'marcellus-latin-400-normal.woff',
      'marcellus-latin-400-normal.woff2',
      'marcellus-latin-ext-400-normal.woff',
      'marcellus-latin-ext-400-normal.woff2',
    ]);
  });

  it('scans every source file for utility classes, whatever folder it is in', () => {
    // A folder the scanner does not read keeps its markup but loses every class only it uses.
    const sources = readdirSync(webRoot, { withFileTypes: true })
      .filter((entry) => !['node_modules', 'dist'].includes(entry.name))
      .flatMap((entry) =>
        entry.isDirectory()
          ? readdirSync(join(webRoot, entry.name), { recursive: true }).map((file) => `${entry.name}/${file}`)
          : [entry.name],
      )
      .filter((file) => /\.tsx?$/.test(file));
    const scanned = new Set(globSync(tailwindConfig.content as string[], { cwd: webRoot }));
    expect(sources.length).toBeGreaterThan(0);
    expect(sources.filter((file) => !scanned.has(file))).toEqual([]);
  });

  it("keeps the theme's own rules in the one style sheet", () => {
    const sheets = assets.filter((name) => name.endsWith('.css'));
    expect(sheets).toHaveLength(1);
    const css = read(sheets[0]!);
    for (const rule of [
      'font-size:15px',
      'body:has([data-task-window])',
      'body:has([data-agent-chat-open])',
      '@container',
      '.event-time-inline{display:none}',
      '.velunta-time-scroll',
      '.mavi-orb-active',
      '.typing-dot',
      '.font-display{font-synthesis:none}',
      '.animate-complete-badge',
      '.animate-complete-check',
      'unicode-range',
    ]) {
      expect(css).toContain(rule);
    }
    for (const name of [
      'calendar-skeleton-pulse',
      'typing-dot',
      'taskCompletePop',
      'taskCompleteBadgeIn',
      'taskCheckDraw',
      'encaixar-countdown',
      'mavi-orb-morph',
      'mavi-orb-morph-held',
      'mavi-hist-in',
      'velunta-halo-breathe-held',
    ]) {
      expect(css).toContain(`@keyframes ${name}`);
    }
  });
});
