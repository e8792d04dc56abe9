import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../planning/testing/records';
import { HARNESS_NOW, startHarnessBrowser } from './harness';

const browser = startHarnessBrowser();

const work = makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'purple', isDefault: true });
const home = makeCategory({ id: testUuid(2), name: 'Casa', color: 'teal' });
const hoursFromNow = (hours: number) => new Date(HARNESS_NOW.getTime() + hours * 3_600_000);

const tasks = [
  makeTask({
    id: testUuid(11),
    title: 'Escrever relatório',
    group: 'Trabalho',
    categoryId: work.id,
    estimate: 45,
  }),
  makeTask({
    id: testUuid(12),
    title: 'Responder e-mails',
    group: 'Trabalho',
    categoryId: work.id,
    type: 'quick',
    estimate: 5,
    comment: 'Caixa do time',
  }),
  makeTask({
    id: testUuid(13),
    title: 'Lavar a louça',
    group: 'Casa',
    categoryId: home.id,
    type: 'quick',
    estimate: 5,
  }),
  makeTask({
    id: testUuid(14),
    title: 'Consertar a torneira',
    group: 'Casa',
    categoryId: home.id,
    estimate: 60,
    status: 'Completed',
    conclusionDate: HARNESS_NOW.toISOString(),
  }),
  makeTask({ id: testUuid(15), title: 'Ligar para o banco', group: '', estimate: 15 }),
  makeTask({
    id: testUuid(16),
    title: 'Revisar contrato',
    group: 'Trabalho',
    categoryId: work.id,
    estimate: 30,
    schedule: makeSchedule(testUuid(26), hoursFromNow(-30), hoursFromNow(-29.5), work.id),
  }),
];

const row = (title: string) => `[data-testid="task-row"]:has-text("${title}")`;
const group = (name: string) => `[data-testid="task-group"][data-group="${name}"] >> nth=0`;

/** Drags with the real pointer, pausing over the target so the page sees the drag there. */
async function drag(page: Page, from: string, to: string) {
  const source = await page.locator(from).boundingBox();
  const target = await page.locator(to).boundingBox();
  if (!source || !target) throw new Error('nothing to drag from or to');
  await page.mouse.move(source.x + 40, source.y + source.height / 2);
  await page.mouse.down();
  await page.mouse.move(source.x + 60, source.y + source.height / 2 + 10, { steps: 4 });
  await page.mouse.move(target.x + 80, target.y + target.height / 2, { steps: 8 });
  // The engine reports a drag's position one move late: rest there with one more.
  await page.mouse.move(target.x + 80, target.y + target.height / 2 + 1);
}

// Records the drag images the page sets, so a test can tell no ghost of the row is drawn.
const recordDragImages = () => {
  const original = DataTransfer.prototype.setDragImage;
  (window as unknown as { dragImages: string[] }).dragImages = [];
  DataTransfer.prototype.setDragImage = function (image, x, y) {
    (window as unknown as { dragImages: string[] }).dragImages.push(
      `${(image as HTMLImageElement).src ?? image.tagName} ${x},${y}`,
    );
    original.call(this, image, x, y);
  };
};

it('draws the panel, and shows the row buttons on hover only', async () => {
  const harness = await browser.open('tasklist', { seed: { categories: [home, work], tasks } });
  const { page } = harness;
  await page.getByText('Escrever relatório').waitFor();
  await harness.screenshot('tasklist-panel');
  const start = page.locator(row('Escrever relatório')).getByRole('button', { name: 'Iniciar tarefa' });
  expect(await start.isVisible()).toBe(false);
  await page.locator(row('Escrever relatório')).hover();
  expect(await start.isVisible()).toBe(true);
  await harness.screenshot('tasklist-hover');

  // Menus are fixed to the window, whole even at the bottom of a small window.
  await page.setViewportSize({ width: 900, height: 500 });
  await page.locator(row('Ligar para o banco')).hover();
  await page.locator(row('Ligar para o banco')).getByRole('button', { name: 'Alterar categoria' }).click();
  const menu = page.locator('.group-dropdown');
  const box = await menu.boundingBox();
  expect((box?.y ?? 0) + (box?.height ?? 0)).toBeLessThanOrEqual(500);
  await harness.screenshot('tasklist-category-menu');
  await page.mouse.click(700, 50);
  expect(await menu.count()).toBe(0);
  await page.locator(row('Escrever relatório')).hover();
  await page
    .locator(row('Escrever relatório'))
    .getByRole('button', { name: 'Agendar no calendário' })
    .click();
  await page.getByRole('button', { name: 'Outra data…' }).click();
  await harness.screenshot('tasklist-schedule-menu');
  await page.mouse.click(700, 50);
  await page.getByRole('button', { name: /Nova tarefa/ }).click({ timeout: 5_000 });
  await page.getByPlaceholder('Nome da nova tarefa...').fill('Comprar pão');
  await page.getByTitle('Selecionar categoria').click({ timeout: 5_000 });
  await harness.screenshot('tasklist-bottom-form');
});

it('moves a backlog task onto another group sending only the category, with the chip and no ghost', async () => {
  const harness = await browser.open('tasklist', { seed: { categories: [home, work], tasks } });
  const { page } = harness;
  await page.evaluate(recordDragImages);
  await drag(page, row('Escrever relatório'), group('Casa'));
  const chip = page.getByTestId('task-drag-chip');
  await chip.waitFor();
  expect(await chip.textContent()).toBe('Escrever relatório');
  // Near the pointer: the engine reports the drag's position a little behind the pointer.
  const casa = await page.locator(group('Casa')).boundingBox();
  const chipCentre = async () => {
    const box = await chip.boundingBox();
    return Math.round((box?.x ?? 0) + (box?.width ?? 0) / 2);
  };
  await expect.poll(async () => Math.abs((await chipCentre()) - ((casa?.x ?? 0) + 80))).toBeLessThan(16);
  await harness.screenshot('tasklist-drag-over-group');
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([{ method: 'PUT', url: `/tasks/${testUuid(11)}`, body: { categoryId: home.id } }]);
  expect(await page.evaluate(() => (window as unknown as { dragImages: string[] }).dragImages)).toEqual([
    expect.stringMatching(/^data:image\/gif;base64,.* -20000,-20000$/),
  ]);
  await page.locator(group('Casa')).getByText('Escrever relatório').waitFor();
  expect(await chip.count()).toBe(0);
});

it('refuses a drop on the own group of the task, and does not drag a completed task', async () => {
  const harness = await browser.open('tasklist', { seed: { categories: [home, work], tasks } });
  const { page } = harness;
  await drag(page, row('Escrever relatório'), group('Trabalho'));
  await page.mouse.up();
  expect(await page.locator(row('Consertar a torneira')).getAttribute('draggable')).toBe('false');
  await drag(page, row('Consertar a torneira'), group('Trabalho'));
  expect(await page.getByTestId('task-drag-chip').count()).toBe(0);
  await page.mouse.up();
  await page.waitForTimeout(200);
  expect(await harness.changes()).toEqual([]);
});

it('unschedules an overdue task dropped on the backlog', async () => {
  const harness = await browser.open('tasklist', { seed: { categories: [home, work], tasks } });
  const { page } = harness;
  await drag(page, row('Revisar contrato'), row('Ligar para o banco'));
  await harness.screenshot('tasklist-drag-over-backlog');
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([{ method: 'DELETE', url: `/schedules/${testUuid(26)}`, body: undefined }]);
  await page.getByText('Atrasadas').waitFor({ state: 'detached' });
  await page.locator(group('Trabalho')).getByText('Revisar contrato').waitFor();
});

it('draws only the rows near the view of a long backlog, and keeps a row being renamed', async () => {
  const many = Array.from({ length: 600 }, (_, i) =>
    makeTask({
      id: testUuid(1000 + i),
      title: `Tarefa ${String(i + 1).padStart(3, '0')}`,
      group: 'Trabalho',
      categoryId: work.id,
      estimate: 30,
    }),
  );
  const harness = await browser.open('tasklist', { seed: { categories: [home, work], tasks: many } });
  const { page } = harness;
  await page.getByText('Tarefa 001').waitFor();
  const drawn = () => page.locator('[data-testid="task-row"]').count();
  expect(await drawn()).toBeLessThan(80);
  // The rows left out keep their room: the list is as long as all its rows.
  const body = page.locator('aside .overflow-y-auto');
  const rowHeight = (await page.locator(row('Tarefa 001')).boundingBox())?.height ?? 0;
  expect(await body.evaluate((element) => element.scrollHeight)).toBeGreaterThan(600 * rowHeight);

  await page.getByText('Tarefa 002').click();
  await page.keyboard.type(' revisada');
  // Scrolled to the end, the field keeps its row, its text and the focus; the end is drawn.
  await body.evaluate((element) => (element.scrollTop = element.scrollHeight));
  await page.getByText('Tarefa 600').waitFor();
  expect(await drawn()).toBeLessThan(80);
  expect(await page.getByLabel('Título da tarefa').inputValue()).toBe('Tarefa 002 revisada');
  expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe(
    'Título da tarefa',
  );
  await harness.screenshot('tasklist-long-backlog-end');
  await page.keyboard.press('Enter');
  await expect
    .poll(() => harness.changes())
    .toEqual([{ method: 'PUT', url: `/tasks/${testUuid(1001)}`, body: { title: 'Tarefa 002 revisada' } }]);
  await body.evaluate((element) => (element.scrollTop = 0));
  await page.getByText('Tarefa 002 revisada').waitFor();
});

it('shows the whole error of a rename to a name another category has', async () => {
  const harness = await browser.open(
    'tasklist',
    {
      seed: { categories: [home, work], tasks },
      failures: [{ method: 'PATCH', url: `/categories/${work.id}`, status: 409 }],
    },
    { width: 800, height: 600 },
  );
  const { page } = harness;
  await page.locator(group('Trabalho')).getByTitle('Clique para renomear a categoria').click();
  const field = page.getByLabel('Nome da categoria');
  await field.fill('Casa');
  await page.keyboard.press('Enter');
  const error = page.getByRole('alert').filter({ hasText: 'Já existe uma categoria com esse nome.' });
  await error.waitFor();
  await harness.screenshot('tasklist-rename-clash');
  const shown = await error.evaluate((node) => {
    const box = node.getBoundingClientRect();
    const panel = node.closest('aside')!.getBoundingClientRect();
    return {
      cut: node.scrollWidth > node.clientWidth || node.scrollHeight > node.clientHeight,
      inside: box.left >= panel.left && box.right <= panel.right,
    };
  });
  expect(shown).toEqual({ cut: false, inside: true });
});
