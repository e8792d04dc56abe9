// The tests' side of the harness (README.md here says how to add a page and a test): one Chromium per test file, a fresh context per page, the
// harness build served on a made-up origin through request interception (no port is opened).
import { mkdirSync, readFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, inject } from 'vitest';
import type { SentRequest } from '../../planning/testing/fakeBackend';
import type { HarnessScenario } from './pages/scenario';

export const HARNESS_ORIGIN = 'https://harness.velunta.test';

const launchFlags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const contentTypes: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.svg': 'image/svg+xml',
};

/**
 * The pages' "now": the morning of the scenarios' day (local time), before their first block. The
 * day list, the week grid and the focus offer all read the clock; a real one would make a test
 * pass or fail with the hour it runs at. Timers keep running as usual.
 */
export const HARNESS_NOW = new Date(2026, 11, 17, 8, 0);

export const shotsDir = process.env.VELUNTA_BROWSER_SHOTS ?? join(tmpdir(), 'velunta-browser-shots');

export interface HarnessPage {
  page: Page;
  /** The requests the page sent that change something, oldest first. */
  changes(): Promise<SentRequest[]>;
  /** Saves a PNG of the page under `shotsDir` and returns its path. */
  screenshot(name: string): Promise<string>;
}

export interface HarnessBrowser {
  open(
    pageName: string,
    scenario?: HarnessScenario,
    viewport?: { width: number; height: number },
  ): Promise<HarnessPage>;
}

async function serveHarness(context: BrowserContext, dir: string): Promise<void> {
  await context.route('**/*', async (route) => {
    const url = new URL(route.request().url());
    // Nothing leaves the machine: only the harness origin answers, everything else is refused.
    if (url.origin !== HARNESS_ORIGIN) return route.abort('blockedbyclient');
    const path = normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = readFileSync(join(dir, path));
      return route.fulfill({
        status: 200,
        body,
        contentType: contentTypes[extname(path)] ?? 'application/octet-stream',
      });
    } catch {
      return route.fulfill({ status: 404, body: 'not found' });
    }
  });
}

/** Starts Chromium before the file's tests and closes it after; each `open` gets a fresh context. */
export function startHarnessBrowser(): HarnessBrowser {
  let browser: Awaited<ReturnType<typeof chromium.launchPersistentContext>> | null = null;
  let profileDir = '';
  const pages: Page[] = [];

  beforeAll(async () => {
    profileDir = await mkdtemp(join(tmpdir(), 'velunta-chromium-'));
    // A persistent context on a fresh folder: the profile is ours, and nothing from an earlier
    // run can be in it.
    browser = await chromium.launchPersistentContext(profileDir, {
      executablePath: '/usr/bin/chromium',
      args: launchFlags,
      headless: true,
      viewport: { width: 1280, height: 800 },
      locale: 'pt-BR',
    });
    await serveHarness(browser, inject('harnessDir'));
  });

  afterEach(async () => {
    await Promise.all(pages.splice(0).map((page) => page.close()));
  });

  afterAll(async () => {
    await browser?.close();
    await rm(profileDir, { recursive: true, force: true });
  });

  return {
    async open(pageName, scenario = {}, viewport = { width: 1280, height: 800 }) {
      if (!browser) throw new Error('the harness browser is not running');
      const page = await browser.newPage();
      // A step that cannot happen fails with its own message long before the test's deadline.
      page.setDefaultTimeout(8_000);
      pages.push(page);
      await page.setViewportSize(viewport);
      await page.clock.setFixedTime(HARNESS_NOW);
      const errors: string[] = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.addInitScript((given) => {
        window.__harnessScenario = given;
        localStorage.clear();
      }, scenario);
      await page.goto(`${HARNESS_ORIGIN}/${pageName}.html`);
      await page
        .getByTestId('planning-ready')
        .waitFor({ timeout: 10_000 })
        .catch((error: unknown) => {
          throw new Error(`harness page ${pageName} did not load: ${errors.join('; ') || String(error)}`);
        });
      return {
        page,
        changes: () => page.evaluate(() => window.__harness?.changes() ?? []),
        async screenshot(name) {
          mkdirSync(shotsDir, { recursive: true });
          const file = join(shotsDir, `${name}.png`);
          await page.screenshot({ path: file });
          return file;
        },
      };
    },
  };
}
