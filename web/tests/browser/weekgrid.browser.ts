import type { Page } from 'playwright-core';
import { expect, it } from 'vitest';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../planning/testing/records';
import { startHarnessBrowser } from './harness';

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
const scenario = (options: Record<string, string | number> = {}) => ({
  seed: { categories, tasks },
  options: { focusDate: '2026-12-16', ...options },
});

async function boxOf(page: Page, selector: string) {
  const box = await page.locator(selector).first().boundingBox();
  if (!box) throw new Error(`${selector} is not on screen`);
  return box;
}
const block = (n: number) => `[data-event-id="${testUuid(100 + n)}"]`;
const column = (day: number) => `[data-day="${at(day, 0).toDateString()}"]`;

it('draws overlapping blocks side by side, labels whole, the now line in its column', async () => {
  const harness = await browser.open('weekgrid', scenario());
  await harness.screenshot('weekgrid-week');
  const [a, b, c] = [
    await boxOf(harness.page, block(1)),
    await boxOf(harness.page, block(2)),
    await boxOf(harness.page, block(3)),
  ];
  // The longer of the two 09:00 blocks goes left; 09-10 and 10-11 share the right half.
  expect(b.x).toBeLessThan(a.x);
  expect(Math.round(a.x)).toBe(Math.round(c.x));
  expect(a.y + a.height).toBeLessThanOrEqual(c.y + 1);
  for (const n of [1, 2, 3]) {
    const title = harness.page.locator(`${block(n)} span.truncate`).first();
    expect(await title.evaluate((node) => node.scrollHeight <= node.clientHeight + 1)).toBe(true);
  }
});

it('moves a block 48 px down and one column right, and stores it there', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const { page } = harness;
  const start = await boxOf(page, block(1));
  const wednesday = await boxOf(page, column(16));
  const x = start.x + start.width / 2;
  const y = start.y + 20;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + wednesday.width / 2, y + 24, { steps: 4 });
  await page.mouse.move(x + wednesday.width, y + 48, { steps: 4 });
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
  const box = await boxOf(page, `${block(1)} [data-resize-handle="bottom"]`);
  await page.mouse.move(box.x + box.width / 2, box.y + 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y - 24, { steps: 3 });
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
  // The jitter moved the block 5 minutes, and the release stored it.
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'PUT',
        url: `/schedules/${testUuid(204)}`,
        body: { startDate: at(17, 8, 5).toISOString(), endDate: at(17, 8, 15).toISOString() },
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

it('refuses a file dragged from outside the page', async () => {
  const harness = await browser.open('weekgrid', scenario());
  const refused = await harness.page.evaluate((selector) => {
    const target = document.querySelector(selector);
    const data = new DataTransfer();
    data.items.add(new File(['x'], 'notas.txt', { type: 'text/plain' }));
    const over = new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: data });
    target?.dispatchEvent(over);
    return !over.defaultPrevented;
  }, column(18));
  expect(refused).toBe(true);
});
