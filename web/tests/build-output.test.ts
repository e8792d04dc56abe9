// @vitest-environment node
// The shell embeds dist/ and puts a digest of every script module into its security policy, so the
// build must emit exactly the main module and the lazily loaded one, and no inline script. The
// style sheet must also keep the theme's own rules, which the utility scanner would drop silently.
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

const read = (file: string) => readFileSync(join(outDir, 'assets', file), 'utf8');

beforeAll(() => {
  outDir = mkdtempSync(join(tmpdir(), 'velunta-build-'));
  execFileSync(
    join(webRoot, 'node_modules', '.bin', 'vite'),
    ['build', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'error'],
    {
      cwd: webRoot,
      stdio: 'pipe',
    },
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

  it('keeps the animation library in the lazily loaded module alone', () => {
    const scripts = assets.filter((name) => name.endsWith('.js'));
    const main = /<script\b[^>]*\bsrc="\/assets\/([^"]+)"/.exec(html)![1]!;
    const lazy = scripts.find((name) => name !== main)!;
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
      '.event-card-body{display:none}',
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
