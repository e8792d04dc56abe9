import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { expect, it } from 'vitest';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../planning/testing/records';
import { HARNESS_ORIGIN, startHarnessBrowser } from './harness';

const browser = startHarnessBrowser();

// Local times of the page (the harness browser runs in the machine's zone). 2026-12-16 is a Wednesday.
const at = (day: number, hours: number, minutes = 0) => new Date(2026, 11, day, hours, minutes);
const categories = [
  makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'purple', isDefault: true }),
  makeCategory({ id: testUuid(2), name: 'Casa', color: 'teal' }),
];
const scheduled = (n: number, title: string, start: Date, end: Date, group = 'Trabalho') =>
  makeTask({
    id: testUuid(100 + n),
    title,
    group,
    categoryId: group === 'Trabalho' ? testUuid(1) : testUuid(2),
    estimate: Math.round((end.getTime() - start.getTime()) / 60_000),
    schedule: makeSchedule(testUuid(200 + n), start, end),
  });
const tasks = [
  scheduled(1, 'Revisar proposta', at(16, 9), at(16, 10)),
  scheduled(2, 'Reunião de equipe', at(16, 9), at(16, 11)),
  scheduled(3, 'Responder e-mails', at(16, 10), at(16, 11), 'Casa'),
  scheduled(4, 'Café', at(17, 8), at(17, 8, 10), 'Casa'),
  makeTask({
    id: testUuid(300),
    title: 'Ligar para o banco',
    group: 'Casa',
    categoryId: testUuid(2),
    estimate: 45,
  }),
];
const googleEvents = [
  {
    id: 'google-primary-1',
    title: 'Consulta médica',
    startDate: at(17, 9).toISOString(),
    endDate: at(17, 10).toISOString(),
  },
];
const scenario = (options: Record<string, string | number | boolean> = {}) => ({
  seed: { categories, tasks, googleEvents },
  options: { focusDate: '2026-12-16', ...options },
});

async function boxOf(page: Page, selector: string) {
  const box = await page.locator(selector).first().boundingBox();
  if (!box) throw new Error(`${selector} is not on screen`);
  return box;
}
const block = (n: number) => `[data-event-id="${testUuid(100 + n)}"]`;
/** The strip along a block's bottom edge that a press takes hold of to resize it. */
async function bottomStripOf(page: Page, selector: string) {
  const card = await boxOf(page, selector);
  return { x: card.x, y: card.y + card.height - 4, width: card.width, height: 4 };
}
const column = (day: number) => `[data-day="${at(day, 0).toDateString()}"]`;

it.each([1280, 640])(
  'draws overlapping blocks side by side in a %i px window, labels whole',
  async (width) => {
    const harness = await browser.open('weekgrid', scenario(), { width, height: 800 });
    await harness.screenshot(`weekgrid-week-${width}`);
    const [a, b, c] = [
      await boxOf(harness.page, block(1)),
      await boxOf(harness.page, block(2)),
      await boxOf(harness.page, block(3)),
    ];
    // The longer of the two 09:00 blocks goes left; 09-10 and 10-11 share the right half.
    // Side by side, each within its share even when the share is narrower than the block's padding.
    expect(b.x + b.width).toBeLessThanOrEqual(a.x);
    expect(b.x + b.width).toBeLessThanOrEqual(c.x);
    expect(Math.round(a.x)).toBe(Math.round(c.x));
    expect(a.y + a.height).toBeLessThanOrEqual(c.y + 1);
    for (const n of [1, 2, 3]) {
      const title = harness.page.locator(`${block(n)} span.truncate`).first();
      expect(await title.evaluate((node) => node.scrollHeight <= node.clientHeight + 1)).toBe(true);
    }
  },
);

// Ten blocks at once on Friday: in a 640 px window each share is a few pixels wide.
it('draws a share too narrow for any text without its body or button, and the others whole', async () => {
  const crowded = Array.from({ length: 10 }, (_, n) =>
    scheduled(20 + n, `Bloco ${n}`, at(18, 9), at(18, 10)),
  );
  const harness = await browser.open(
    'weekgrid',
    {
      seed: { categories, tasks: [...tasks, ...crowded], googleEvents },
      options: { focusDate: '2026-12-16' },
    },
    { width: 640, height: 800 },
  );
  await harness.screenshot('weekgrid-crowded-640');
  const cards = await harness.page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('[data-event-id]')].map((card) => ({
      width: card.getBoundingClientRect().width,
      body: card.querySelector('.event-card-body') !== null,
      button: card.querySelector('button') !== null,
    })),
  );
  // A 4 px border, then the body's 0.75 rem (11.25 px) of padding before its first letter.
  expect(cards.filter((card) => card.body !== card.width - 4 > 11.25)).toEqual([]);
  expect(cards.filter((card) => card.button && !card.body)).toEqual([]);
  expect(cards.some((card) => !card.body)).toBe(true);
});

it('moves a block 72 px (an hour of the grid) down and one column right, and stores it there', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  const start = await boxOf(page, block(1));
  const wednesday = await boxOf(page, column(16));
  const x = start.x + start.width / 2;
  const y = start.y + 20;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + wednesday.width / 2, y + 36, { steps: 4 });
  await page.mouse.move(x + wednesday.width, y + 72, { steps: 4 });
  await harness.screenshot('weekgrid-moving');
  expect(await page.locator(block(1)).textContent()).toContain('17/12 10:00 - 11:00');
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'PUT',
        url: `/schedules/${testUuid(201)}`,
        body: { startDate: at(17, 10).toISOString(), endDate: at(17, 11).toISOString() },
      },
    ]);
  expect(await page.locator('[role="menu"]').count()).toBe(0);
});

it('stops a resize at its last valid place', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  const box = await bottomStripOf(page, block(1));
  await page.mouse.move(box.x + box.width / 2, box.y + 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y - 36, { steps: 3 });
  await page.mouse.move(box.x + box.width / 2, box.y - 200, { steps: 3 });
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'PUT',
        url: `/schedules/${testUuid(201)}`,
        body: { startDate: at(16, 9).toISOString(), endDate: at(16, 9, 30).toISOString() },
      },
      { method: 'PUT', url: `/tasks/${testUuid(101)}`, body: { estimate: 30 } },
    ]);
});

// Where the pointer leaves the block behind: a sideways travel short of half a column, which
// keeps the block in its day, and a pull past the block's start, which stops the resize.
it.each([
  [
    'moving',
    boxOf,
    'pointer',
    (column: number) => [{ dx: -0.4 * column, dy: 0 }],
    [
      {
        method: 'PUT',
        url: `/schedules/${testUuid(201)}`,
        body: { startDate: at(16, 9).toISOString(), endDate: at(16, 10).toISOString() },
      },
    ],
  ],
  [
    'resizing',
    bottomStripOf,
    'ns-resize',
    () => [
      { dx: 0, dy: -36 },
      { dx: 0, dy: -200 },
    ],
    [
      {
        method: 'PUT',
        url: `/schedules/${testUuid(201)}`,
        body: { startDate: at(16, 9).toISOString(), endDate: at(16, 9, 30).toISOString() },
      },
      { method: 'PUT', url: `/tasks/${testUuid(101)}`, body: { estimate: 30 } },
    ],
  ],
])(
  'keeps the cursor of the press while %s a block, also where the pointer leaves the block',
  async (_, grip, cursor, travel, stored) => {
    const harness = await browser.open('weekgrid', scenario());
    const { page } = harness;
    await page.locator(block(1)).evaluate((node) => node.scrollIntoView({ block: 'center' }));
    const box = await grip(page, block(1));
    const wednesday = await boxOf(page, column(16));
    const x = box.x + box.width / 2;
    const y = box.y + Math.min(20, box.height / 2);
    // A card draws the strips along its edges itself, as its ::before and ::after.
    const cursorAt = (point: { x: number; y: number }) =>
      page.evaluate((at) => {
        const under = document.elementFromPoint(at.x, at.y);
        if (!under) return null;
        const rect = under.getBoundingClientRect();
        for (const [pseudo, near] of [
          ['::before', at.y - rect.top < 4],
          ['::after', rect.bottom - at.y <= 4],
        ] as const) {
          const strip = getComputedStyle(under, pseudo);
          if (near && strip.content !== 'none' && strip.content !== 'normal') return strip.cursor;
        }
        return getComputedStyle(under).cursor;
      }, point);
    await page.mouse.move(x, y);
    expect(await cursorAt({ x, y })).toBe(cursor);
    await page.mouse.down();
    let to = { x, y };
    for (const { dx, dy } of travel(wednesday.width)) {
      to = { x: x + dx, y: y + dy };
      await page.mouse.move(to.x, to.y, { steps: 4 });
    }
    await harness.screenshot(`weekgrid-${cursor}-travelling`);
    expect(await cursorAt(to)).toBe(cursor);
    await page.mouse.up();
    await expect.poll(() => harness.changes()).toEqual(stored);
    // Released, the pointer is over an empty slot again.
    expect(await cursorAt(to)).toBe('auto');
    expect(await page.locator('[role="menu"]').count()).toBe(0);
  },
);

it('opens the menu on a click with a 2 px jitter, inside the window', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  const box = await boxOf(page, block(4));
  await page.mouse.move(box.x + 20, box.y + 5);
  await page.mouse.down();
  await page.mouse.move(box.x + 20, box.y + 7);
  await page.mouse.up();
  const menu = page.getByRole('menu');
  await menu.waitFor();
  await harness.screenshot('weekgrid-menu');
  const placed = await menu.boundingBox();
  expect(
    placed &&
      placed.x >= 0 &&
      placed.y >= 0 &&
      placed.x + placed.width <= 1280 &&
      placed.y + placed.height <= 800,
  ).toBe(true);
  // The jitter, a third of a 5-minute step, moved nothing; the release stored the times as they were.
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'PUT',
        url: `/schedules/${testUuid(204)}`,
        body: { startDate: at(17, 8).toISOString(), endDate: at(17, 8, 10).toISOString() },
      },
    ]);
});

it('opens the new-event popover for a selected range and creates the task', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  const friday = await boxOf(page, column(18));
  const y = (hours: number) => friday.y + hours * 72 + 4;
  await page.mouse.move(friday.x + 30, y(8));
  await page.mouse.down();
  await page.mouse.move(friday.x + 30, y(9), { steps: 5 });
  await page.mouse.move(friday.x + 30, y(9.5), { steps: 3 });
  await page.mouse.up();
  const dialog = page.getByRole('dialog', { name: 'Novo evento' });
  await dialog.waitFor();
  await page.keyboard.type('Escrever relatório');
  await harness.screenshot('weekgrid-popover');
  expect(await dialog.getByTitle('Clique para editar').textContent()).toBe('08:00 — 09:30');
  await dialog.getByRole('button', { name: 'Criar' }).click();
  await expect
    .poll(async () => (await harness.changes()).map((change) => `${change.method} ${change.url}`))
    .toEqual(['POST /tasks', 'POST /schedules']);
  expect((await harness.changes())[1]?.body).toMatchObject({
    startTime: at(18, 8).toISOString(),
    endTime: at(18, 9, 30).toISOString(),
  });
});

/** Presses on an element and moves to a point in small steps, as a hand does, resting there. */
async function dragOver(page: Page, from: string, to: { x: number; y: number }) {
  const source = await boxOf(page, from);
  await page.mouse.move(source.x + 40, source.y + source.height / 2);
  await page.mouse.down();
  await page.mouse.move(source.x + 60, source.y + source.height / 2 + 10, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 10 });
  // The engine reports a drag's position one move late: rest there with one more.
  await page.mouse.move(to.x, to.y + 1);
}

it('schedules a task dragged from the list where it is dropped, previewing it on the way', async () => {
  const harness = await browser.open('weekgrid', scenario({ taskList: true }));
  const { page } = harness;
  const friday = await boxOf(page, column(18));
  await dragOver(page, '[data-testid="task-row"]:has-text("Ligar para o banco")', {
    x: friday.x + friday.width / 2,
    y: friday.y + 8 * 72 + 4,
  });
  const preview = page.locator(`${column(18)} [data-testid="drop-preview"]`);
  await preview.waitFor();
  await harness.screenshot('weekgrid-task-drag');
  expect(await preview.textContent()).toBe('08:00 – 08:45Ligar para o banco');
  const drawn = await preview.boundingBox();
  // 08:00 is 8 hours of 72 px down the column, and 45 minutes are 54 px.
  expect(drawn && [Math.round(drawn.y - friday.y), Math.round(drawn.height)]).toEqual([576, 54]);
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'POST',
        url: '/schedules',
        body: {
          taskId: testUuid(300),
          startTime: at(18, 8).toISOString(),
          endTime: at(18, 8, 45).toISOString(),
        },
      },
    ]);
  expect(await page.getByTestId('drop-preview').count()).toBe(0);
  const placed = await boxOf(page, `${column(18)} ${block(200)}`);
  expect(Math.round(placed.y - friday.y)).toBe(576);
});

it('refuses a file dragged in from outside the page: no preview, nothing sent', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  const folder = await mkdtemp(join(tmpdir(), 'velunta-drop-'));
  const file = join(folder, 'notas.txt');
  await writeFile(file, 'lista de compras');
  const friday = await boxOf(page, column(18));
  const point = { x: Math.round(friday.x + friday.width / 2), y: Math.round(friday.y + 8 * 72 + 4) };
  // The browser delivers a drop only to a page that accepted the drag over the place.
  await page.evaluate(() => {
    const seen = { dragover: 0, drop: 0 };
    (window as unknown as { seen: typeof seen }).seen = seen;
    document.addEventListener('dragover', () => (seen.dragover += 1));
    document.addEventListener('drop', () => (seen.drop += 1));
  });
  // The browser's own drag input, as when a file comes from the desktop.
  const input = await page.context().newCDPSession(page);
  const data = { items: [], files: [file], dragOperationsMask: 1 | 2 | 16 };
  for (const type of ['dragEnter', 'dragOver', 'dragOver'] as const) {
    await input.send('Input.dispatchDragEvent', { type, ...point, data });
  }
  expect(await page.getByTestId('drop-preview').count()).toBe(0);
  await input.send('Input.dispatchDragEvent', { type: 'drop', ...point, data });
  const seen = await page.evaluate(
    () => (window as unknown as { seen: { dragover: number; drop: number } }).seen,
  );
  expect(seen.dragover).toBeGreaterThan(0);
  expect(seen.drop).toBe(0);
  expect(page.url()).toBe(`${HARNESS_ORIGIN}/weekgrid.html`);
  expect(await harness.changes()).toEqual([]);
  await rm(folder, { recursive: true, force: true });
});

it('keeps a Google block where it is: a drag or a pull at its edges moves nothing', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  const google = '[data-event-id="google-primary-1"]';
  const before = await boxOf(page, google);
  expect(await page.locator(google).getAttribute('data-resize-edges')).toBeNull();
  const x = before.x + before.width / 2;
  for (const [from, to] of [
    [before.y + 20, before.y + 68],
    [before.y + before.height - 2, before.y + before.height + 46],
    [before.y + 2, before.y - 46],
  ] as const) {
    await page.mouse.move(x, from);
    await page.mouse.down();
    await page.mouse.move(x + before.width, to, { steps: 6 });
    expect(await boxOf(page, google)).toEqual(before);
    await page.mouse.up();
    // Nor does the press reach the column below to start a new event there.
    expect(await page.getByRole('dialog').count()).toBe(0);
  }
  await harness.screenshot('weekgrid-google-fixed');
  expect(await boxOf(page, google)).toEqual(before);
  expect(await harness.changes()).toEqual([]);
});

// The backend's longest title, in wide letters with few breaks, as a pasted reference would be.
const longTitle = `Planejar ${'WWMMWWMMWWMMWWMMWWMMWWMM '.repeat(20)}`.slice(0, 500);
const longScenario = {
  seed: {
    categories,
    tasks: [...tasks, scheduled(5, longTitle, at(16, 20), at(16, 21))],
    googleEvents: [
      ...googleEvents,
      {
        id: 'google-primary-2',
        title: 'Convite com uma descrição colada no título '.repeat(240).slice(0, 10_000),
        startDate: at(18, 20).toISOString(),
        endDate: at(18, 21).toISOString(),
      },
    ],
  },
  options: { focusDate: '2026-12-16' },
};

/** Clicks a block (scrolled into view first) and answers the menu's box once it is placed. */
async function openMenuOn(page: Page, selector: string) {
  await page.locator(selector).first().scrollIntoViewIfNeeded();
  const box = await boxOf(page, selector);
  await page.mouse.click(box.x + 30, box.y + 8);
  const menu = page.getByRole('menu', { name: 'Ações do evento' });
  await menu.waitFor();
  await expect.poll(() => menu.evaluate((node) => getComputedStyle(node).visibility)).toBe('visible');
  const placed = await menu.boundingBox();
  if (!placed) throw new Error('the menu is not on screen');
  return placed;
}

const inside = (
  box: { x: number; y: number; width: number; height: number },
  width: number,
  height: number,
) => box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height;

it.each([
  ['a task with a 500-character title', block(5)],
  ['a Google event with a 10,000-character title', '[data-event-id="google-primary-2"]'],
])('keeps the menu of %s inside the window', async (name, selector) => {
  const harness = await browser.open('weekgrid', longScenario, { width: 1280, height: 781 });
  const placed = await openMenuOn(harness.page, selector);
  await harness.screenshot(`weekgrid-menu-long-${selector.includes('google') ? 'google' : 'task'}`);
  expect(inside(placed, 1280, 781), `${name}: ${JSON.stringify(placed)}`).toBe(true);
});

it.each([
  ['Reagendar', 'reschedule', /^Próxima segunda, /],
  ['Excluir', 'delete', /^Excluir tarefa e agendamento$/],
])(
  'opens the list of "%s" from its row, each entry on one line, inside the window',
  async (action, shot, entry) => {
    const harness = await browser.open('weekgrid', longScenario, { width: 1280, height: 781 });
    const { page } = harness;
    for (const [selector, suffix] of [
      [block(4), ''],
      [block(5), '-low'],
    ] as const) {
      const menu = await openMenuOn(page, selector);
      const opener = page.getByRole('button', { name: action, exact: true });
      await opener.click();
      const list = page.getByTestId('event-menu-list');
      await expect.poll(() => list.evaluate((node) => getComputedStyle(node).visibility)).toBe('visible');
      await harness.screenshot(`weekgrid-${shot}${suffix}`);
      const box = await list.boundingBox();
      if (!box) throw new Error('the list is not on screen');
      expect(inside(box, 1280, 781)).toBe(true);
      // Hanging from the action row that opened it, just below or just above it, within the menu's
      // width: not off to a side over the grid.
      const row = await opener.evaluate((button) => {
        const { top, bottom, left, right } = button.parentElement!.getBoundingClientRect();
        return { top, bottom, left, right };
      });
      const gap = Math.min(Math.abs(box.y - row.bottom), Math.abs(row.top - (box.y + box.height)));
      expect(gap, JSON.stringify({ box, row })).toBeLessThanOrEqual(6);
      expect(
        box.x >= menu.x - 1 && box.x + box.width <= menu.x + menu.width + 1,
        JSON.stringify({ box, menu }),
      ).toBe(true);
      const entries = await list.getByRole('button').evaluateAll((nodes) =>
        nodes.map((node) => {
          const style = getComputedStyle(node);
          const content = node.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
          return {
            text: node.textContent,
            lines: Math.round(content / parseFloat(style.lineHeight)),
            cut: node.scrollWidth > node.clientWidth,
          };
        }),
      );
      expect(entries.filter((item) => item.lines > 1 || item.cut)).toEqual([]);
      expect(entries.map((item) => item.text)).toContainEqual(expect.stringMatching(entry));
      await page.keyboard.press('Escape');
      await page.getByTestId('event-menu-layer').click({ position: { x: 5, y: 5 } });
      await page.getByRole('menu').waitFor({ state: 'detached' });
    }
  },
);

it('reschedules to a date typed key by key in "Outra data…", and says when the text is no date', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  await openMenuOn(page, block(4));
  // The click that opened the menu stored the block's times as they were.
  await expect.poll(async () => (await harness.changes()).length).toBe(1);
  const sent = async () => (await harness.changes()).slice(1);
  await page.getByRole('button', { name: 'Reagendar', exact: true }).click();
  await page.getByRole('button', { name: 'Outra data…' }).click();
  const field = page.getByLabel('Outra data');
  // The field keeps the focus and the caret where the typing goes, key after key.
  await page.keyboard.type('31022026', { delay: 30 });
  expect(await field.inputValue()).toBe('31/02/2026');
  await page.keyboard.press('Enter');
  await page.getByRole('alert').getByText('Data inválida. Use dd/mm/aaaa.').waitFor();
  expect(await field.inputValue()).toBe('31/02/2026');
  await harness.screenshot('weekgrid-other-date-invalid');
  // The list grew by the field and the message, and was placed again, whole in the window.
  const grown = await page.getByTestId('event-menu-list').boundingBox();
  expect(grown && inside(grown, 1280, 800)).toBe(true);
  expect(await sent()).toEqual([]);

  await field.fill('');
  await page.keyboard.type('20122026', { delay: 30 });
  expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Outra data');
  expect(await field.inputValue()).toBe('20/12/2026');
  expect(await page.getByRole('alert').count()).toBe(0);
  await page.getByRole('button', { name: 'Ok' }).click();
  await expect.poll(sent).toEqual([
    {
      method: 'PUT',
      url: `/schedules/${testUuid(204)}`,
      body: { startDate: at(20, 8).toISOString(), endDate: at(20, 8, 15).toISOString() },
    },
  ]);
  await page.getByRole('menu').waitFor({ state: 'detached' });
});

it('keeps a block dragged off the grid on a day the grid shows, selecting no text', async () => {
  const harness = await browser.open('weekgrid', scenario({ taskList: true }));
  const { page } = harness;
  const start = await boxOf(page, block(4));
  const grid = await boxOf(page, `[data-day-count]`);
  const backlog = await boxOf(page, '[data-testid="task-row"]:has-text("Ligar para o banco")');
  const x = start.x + start.width / 2;
  const y = start.y + start.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  // Leftwards over the first columns, past the hours and out over the task list.
  for (const to of [grid.x + 120, grid.x + 30, grid.x + 2, backlog.x + backlog.width / 2]) {
    await page.mouse.move(to, y, { steps: 6 });
  }
  await page.mouse.up();
  await harness.screenshot('weekgrid-drag-off-grid');
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'PUT',
        url: `/schedules/${testUuid(204)}`,
        body: { startDate: at(13, 8).toISOString(), endDate: at(13, 8, 10).toISOString() },
      },
    ]);
  expect(await page.evaluate(() => window.getSelection()?.toString() ?? '')).toBe('');
});
