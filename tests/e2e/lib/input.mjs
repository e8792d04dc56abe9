// Real pointer and keyboard input on what a page shows, the way a user gives it: the page is asked
// where an element is, then xdotool moves the X pointer there and clicks, drags or types. Nothing
// here calls the page's own handlers; the events come from the X server through the web view.
import { x, waitFor } from './processes.mjs';
import { findWindow } from './windows.mjs';

export const mainWindowTitle = 'Velunta';
export const focusWindowTitle = 'Tarefa Ativa';

/**
 * An element of the page: a CSS selector, or { text, selector?, exact?, index? }, the innermost
 * visible element (matching `selector`, when given) whose trimmed text is `text` (or contains it,
 * with exact: false).
 * @typedef {string | { text?: string, selector?: string, exact?: boolean, index?: number }} Target
 */

/**
 * Script that finds the element a target names in the page, or null.
 * @param {Target} target
 */
function finderScript(target) {
  const wanted = typeof target === 'string' ? { selector: target } : target;
  return `(() => {
    const wanted = ${JSON.stringify(wanted)};
    const visible = (element) => {
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && style.display !== 'none';
    };
    let found = [...document.querySelectorAll(wanted.selector ?? '*')].filter(visible);
    if (wanted.text !== undefined) {
      const matches = (element) => {
        const text = (element.textContent ?? '').replace(/\\s+/g, ' ').trim();
        return wanted.exact === false ? text.includes(wanted.text) : text === wanted.text;
      };
      found = found.filter(matches);
      // The innermost match: drop any element that holds another match.
      found = found.filter((element) => !found.some((other) => other !== element && element.contains(other)));
    }
    return found[wanted.index ?? 0] ?? null;
  })()`;
}

/** Describes a target for messages. */
function describe(target) {
  return typeof target === 'string' ? target : JSON.stringify(target);
}

/**
 * Input into one window of a launched planner. `app` is launch()'s answer; `which` is 'main' or
 * 'focus'. Answers { box, point, click, doubleClick, rightClick, hover, drag, type, key, window }.
 */
export async function inputFor(app, which = 'main') {
  const { display } = app;
  // Asked each time: the main window's page is a new one after a sign-out.
  const page = () => (which === 'focus' ? app.focus : app.main);
  const title = which === 'focus' ? focusWindowTitle : mainWindowTitle;
  const windowId = await findWindow(display, title);

  // Where the window's client area (the web view fills it) starts on the screen. xwininfo reports
  // the client window's absolute position; xdotool's geometry is off by the frame under openbox.
  const origin = async () => {
    const info = await x(display, 'xwininfo', ['-id', windowId]);
    const number = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]);
    return { x: number('Absolute upper-left X'), y: number('Absolute upper-left Y') };
  };

  /**
   * The element's box in page pixels, once it is visible; scrolled into view first.
   * @typedef {{ timeoutMs?: number, scroll?: boolean }} BoxOptions
   * @param {Target} target
   * @param {BoxOptions} [options]
   */
  const box = (target, { timeoutMs = 15000, scroll = true } = {}) =>
    waitFor(
      `the element ${describe(target)} in the ${which} window`,
      () =>
        page().evaluate(`(() => {
          const element = ${finderScript(target)};
          if (!element) return null;
          if (${scroll}) element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
          const rect = element.getBoundingClientRect();
          return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
        })()`),
      timeoutMs,
    );

  /**
   * The screen point at a target: its centre, or `at` = { x, y } page pixels inside its box.
   * @typedef {BoxOptions & { at?: { x: number, y: number } }} PointOptions
   * @param {Target} target
   * @param {PointOptions} [options]
   */
  const point = async (target, { at, ...options } = {}) => {
    const rect = await box(target, options);
    const start = await origin();
    const inside = at ?? { x: rect.width / 2, y: rect.height / 2 };
    return {
      x: Math.round(start.x + rect.x + inside.x),
      y: Math.round(start.y + rect.y + inside.y),
    };
  };

  const xdotool = (args) => x(display, 'xdotool', args);
  const moveTo = (where) => xdotool(['mousemove', '--sync', String(where.x), String(where.y)]);

  const press = async (target, button, repeat, options) => {
    const where = await point(target, options);
    await moveTo(where);
    await xdotool(['click', '--repeat', String(repeat), '--delay', '80', String(button)]);
    return where;
  };

  // Key releases the page has had, counted from the first question on.
  const keyupsSeen = () =>
    page().evaluate(`(() => {
      if (!window.__e2eKeyups) {
        window.__e2eKeyups = { count: 0 };
        window.addEventListener('keyup', () => { window.__e2eKeyups.count += 1; }, true);
      }
      return window.__e2eKeyups.count;
    })()`);
  const keyupsReach = (count) =>
    waitFor(`the ${which} page to take the keys`, async () => (await keyupsSeen()) >= count);

  return {
    window: windowId,
    box,
    point,
    click: (target, options) => press(target, 1, 1, options),
    doubleClick: (target, options) => press(target, 1, 2, options),
    rightClick: (target, options) => press(target, 3, 1, options),
    async hover(target, options) {
      const where = await point(target, options);
      await moveTo(where);
      return where;
    },
    /**
     * Presses on `from`, moves in `steps` small steps to `to` and releases. `to` is a target, or
     * { dx, dy } in pixels from the press. Small steps with pauses let the page see every move,
     * as a hand's drag does (HTML5 drags need a few moves before they start). `restMs` rests over
     * the end with one more small move before releasing, as a hand does over a drop target: a
     * busy engine may not yet have taken the last move when the release arrives. `beforeRelease`,
     * when given, is awaited over the target before the release; it gets a `nudge()` that moves
     * the pointer by a pixel and back, for a page that began the drag late and hears of the pointer
     * over the target only from a later move.
     * @param {Target} from
     * @param {Target | { dx: number, dy?: number }} to
     * @param {{
     *   steps?: number,
     *   pauseMs?: number,
     *   restMs?: number,
     *   fromOptions?: PointOptions,
     *   toOptions?: PointOptions,
     *   beforeRelease?: (over: { nudge: () => Promise<void> }) => Promise<void>,
     * }} [options]
     */
    async drag(
      from,
      to,
      { steps = 12, pauseMs = 25, restMs = 0, fromOptions, toOptions, beforeRelease } = {},
    ) {
      const start = await point(from, fromOptions);
      const end =
        to && typeof to === 'object' && 'dx' in to
          ? { x: start.x + to.dx, y: start.y + (to.dy ?? 0) }
          : await point(/** @type {Target} */ (to), { ...toOptions, scroll: false });
      await moveTo(start);
      await xdotool(['mousedown', '1']);
      for (let step = 1; step <= steps; step += 1) {
        await moveTo({
          x: Math.round(start.x + ((end.x - start.x) * step) / steps),
          y: Math.round(start.y + ((end.y - start.y) * step) / steps),
        });
        await new Promise((resolve) => setTimeout(resolve, pauseMs));
      }
      if (restMs > 0) {
        await new Promise((resolve) => setTimeout(resolve, restMs));
        await moveTo({ x: end.x, y: end.y + 1 });
        await new Promise((resolve) => setTimeout(resolve, restMs));
      }
      if (beforeRelease) {
        await beforeRelease({
          nudge: async () => {
            await moveTo({ x: end.x + 1, y: end.y });
            await moveTo(end);
          },
        });
      }
      await xdotool(['mouseup', '1']);
      return { start, end };
    },
    /**
     * Types text into whatever has the keyboard focus (click a field first), and answers once the
     * page has had every key: xdotool is done when X has the events, a busy page some time later.
     */
    async type(text, { delayMs = 20 } = {}) {
      const before = await keyupsSeen();
      await xdotool(['type', '--delay', String(delayMs), '--', text]);
      await keyupsReach(before + [...text].length);
    },
    /**
     * Types text like type() and checks that the field took every character: xdotool maps a
     * letter outside the keyboard's layout (ã, é, …) onto a spare key just before pressing it,
     * and the first press after such a mapping is sometimes lost. Such a letter is typed again
     * until the field holds it. `value` answers the field's text.
     */
    async typeChecked(text, value) {
      const start = await value();
      let expected = start;
      for (const segment of text.match(/[\x20-\x7e]+|[^\x20-\x7e]/g) ?? []) {
        expected += segment;
        for (let attempt = 0; attempt < 5 && (await value()) !== expected; attempt += 1) {
          const before = await value();
          if (!expected.startsWith(before)) break;
          await this.type(expected.slice(before.length), { delayMs: 15 });
          await waitFor('the keys in the field', async () => (await value()) !== before, 2000).catch(
            () => {},
          );
        }
      }
      const typed = await value();
      if (typed !== start + text)
        throw new Error(`the field holds ${JSON.stringify(typed)}, not ${JSON.stringify(start + text)}`);
    },
    /** Presses keys by X keysym name ('Return', 'Escape', 'Tab', 'ctrl+a', 'BackSpace'), likewise. */
    async key(...keys) {
      const before = await keyupsSeen();
      await xdotool(['key', '--delay', '40', ...keys]);
      await keyupsReach(before + keys.length);
    },
  };
}

/** What the whole screen shows, as a PNG at `path` (ImageMagick's import on the test display). */
export async function screenshot(display, path) {
  await x(display, 'import', ['-window', 'root', path]);
  return path;
}

/** The colour of one pixel of a screenshot at a screen point, as [red, green, blue]. */
export async function pixelAt(display, path, { x: left, y: top }) {
  const [hex = ''] = await coloursIn(display, path, { x: left, y: top, width: 1, height: 1 });
  return [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16));
}

/** The distinct colours in a box of a screenshot, as 'RRGGBB' strings (ImageMagick's histogram). */
export async function coloursIn(display, path, { x: left, y: top, width, height }) {
  const text = await x(display, 'convert', [
    path,
    '-crop',
    `${width}x${height}+${left}+${top}`,
    '-depth',
    '8',
    '-format',
    '%c',
    'histogram:info:-',
  ]);
  return [...text.matchAll(/#([0-9A-F]{6})/gi)].map((match) => match[1].toUpperCase());
}

/** Where the X pointer is on the screen. */
export async function pointerAt(display) {
  const text = await x(display, 'xdotool', ['getmouselocation']);
  const [, left, top] = /x:(-?\d+) y:(-?\d+)/.exec(text) ?? [];
  return { x: Number(left), y: Number(top) };
}
