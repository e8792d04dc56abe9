import { expect, it } from 'vitest';
import type { Task } from '../../planning/data/records';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../planning/testing/records';
import { startHarnessBrowser, type HarnessPage } from './harness';

const browser = startHarnessBrowser();

// Local times of the page; the harness browser runs in the machine's zone, as the test does.
const at = (day: number, hours: number, minutes = 0) => new Date(2026, 11, day, hours, minutes);
const categories = [
  makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'purple', isDefault: true }),
  makeCategory({ id: testUuid(2), name: 'Casa', color: 'teal' }),
];
const scheduled = (n: number, title: string, start: Date, end: Date, fields: Partial<Task> = {}) =>
  makeTask({
    id: testUuid(100 + n),
    title,
    group: 'Trabalho',
    categoryId: testUuid(1),
    schedule: makeSchedule(testUuid(200 + n), start, end),
    ...fields,
  });
const first = scheduled(1, 'Revisar proposta', at(17, 9), at(17, 9, 30));
const second = scheduled(2, 'Reunião de equipe', at(17, 10), at(17, 10, 45));
const third = scheduled(3, 'Responder e-mails', at(17, 11), at(17, 11, 30), {
  group: 'Casa',
  categoryId: testUuid(2),
});
const evening = scheduled(4, 'Academia', at(17, 18, 30), at(17, 19, 30), {
  group: 'Casa',
  categoryId: testUuid(2),
});
const done = scheduled(5, 'Planejar semana', at(16, 14), at(16, 15), { status: 'Completed' });
const backlog = makeTask({
  id: testUuid(300),
  title: 'Ligar para o banco',
  group: 'Casa',
  categoryId: testUuid(2),
  estimate: 20,
});
const tasks = [first, second, third, evening, done, backlog];

const rowOf = (harness: HarnessPage, title: string) =>
  harness.page.getByTestId('day-list-row').filter({ hasText: title });

/** Presses on a row and moves to a point of another element in small steps, as a hand does. */
async function dragTo(
  harness: HarnessPage,
  from: string,
  to: { testId?: string; title?: string; half?: 'upper' | 'lower' },
) {
  const { page } = harness;
  const source = await rowOf(harness, from).boundingBox();
  const target = to.title ? rowOf(harness, to.title) : page.getByTestId(to.testId ?? '').first();
  const box = await target.boundingBox();
  if (!source || !box) throw new Error('nothing to drag or no place to drop');
  await page.mouse.move(source.x + 40, source.y + source.height / 2);
  await page.mouse.down();
  const y = box.y + (to.half === 'upper' ? box.height * 0.25 : box.height * 0.75);
  await page.mouse.move(box.x + 60, y, { steps: 12 });
}

it('shows three days split into periods, with the drop line where a row would land', async () => {
  const harness = await browser.open('daylist', {
    seed: { categories, tasks },
    options: { focusDate: '2026-12-17', dayCount: 3 },
  });
  const { page } = harness;
  expect(await page.getByTestId('day-column').count()).toBe(3);
  await harness.screenshot('daylist-three-days');

  // Over the upper half of the third row: the line is above it; over the lower half, below it.
  await dragTo(harness, 'Reunião de equipe', { title: 'Responder e-mails', half: 'upper' });
  const line = page.getByTestId('drop-line');
  await expect.poll(() => line.count()).toBe(1);
  const lineBox = await line.boundingBox();
  const thirdBox = await rowOf(harness, 'Responder e-mails').boundingBox();
  expect(Math.abs((lineBox?.y ?? 0) - (thirdBox?.y ?? 0))).toBeLessThan(3);
  await page.mouse.move((thirdBox?.x ?? 0) + 60, (thirdBox?.y ?? 0) + (thirdBox?.height ?? 0) * 0.8, {
    steps: 4,
  });
  await expect.poll(async () => (await line.boundingBox())?.y ?? 0).toBeGreaterThan((thirdBox?.y ?? 0) + 20);
  expect(await rowOf(harness, 'Reunião de equipe').evaluate((el) => getComputedStyle(el).opacity)).toBe(
    '0.4',
  );
  await harness.screenshot('daylist-drop-line');
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'PUT',
        url: `/schedules/${second.schedule?.id}`,
        body: { startDate: at(17, 11, 30).toISOString(), endDate: at(17, 12, 15).toISOString() },
      },
    ]);
  await expect.poll(() => line.count()).toBe(0);
});

it('shows no line over the dragged row itself and sends nothing for it', async () => {
  const harness = await browser.open('daylist', {
    seed: { categories, tasks },
    options: { focusDate: '2026-12-17', dayCount: 3 },
  });
  const { page } = harness;
  const own = await rowOf(harness, 'Revisar proposta').boundingBox();
  await dragTo(harness, 'Revisar proposta', { title: 'Revisar proposta', half: 'lower' });
  await page.mouse.move((own?.x ?? 0) + 80, (own?.y ?? 0) + 5, { steps: 3 });
  expect(await page.getByTestId('drop-line').count()).toBe(0);
  await page.mouse.up();
  expect(await harness.changes()).toEqual([]);
});

it('takes a drop on an empty period’s button', async () => {
  const harness = await browser.open('daylist', {
    seed: { categories, tasks },
    options: { focusDate: '2026-12-17', dayCount: 3 },
  });
  const { page } = harness;
  // The afternoon of the 17th is empty: its button lights up and takes the task at 12:00.
  const afternoon = page.locator('[data-day="2026-12-17"] section[aria-label="Tarde"] button', {
    hasText: 'Adicionar tarefa',
  });
  const button = await afternoon.boundingBox();
  const source = await rowOf(harness, 'Revisar proposta').boundingBox();
  await page.mouse.move((source?.x ?? 0) + 40, (source?.y ?? 0) + (source?.height ?? 0) / 2);
  await page.mouse.down();
  await page.mouse.move((button?.x ?? 0) + 50, (button?.y ?? 0) + 10, { steps: 12 });
  // A last small move, so the engine reports the drag over the button itself.
  await page.mouse.move((button?.x ?? 0) + 60, (button?.y ?? 0) + 14, { steps: 3 });
  await expect.poll(() => afternoon.getAttribute('class')).toContain('border-[#c9a8f5]');
  await harness.screenshot('daylist-empty-period-target');
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([
      {
        method: 'PUT',
        url: `/schedules/${first.schedule?.id}`,
        body: { startDate: at(17, 12).toISOString(), endDate: at(17, 12, 30).toISOString() },
      },
    ]);
});

it('opens a row’s category menu inside the list near its bottom edge', async () => {
  const harness = await browser.open(
    'daylist',
    { seed: { categories, tasks }, options: { focusDate: '2026-12-17', dayCount: 1 } },
    { width: 900, height: 420 },
  );
  const { page } = harness;
  await rowOf(harness, 'Academia').scrollIntoViewIfNeeded();
  await rowOf(harness, 'Academia').getByTitle('Mudar categoria').click();
  const menu = page.getByRole('menu', { name: 'Categorias' });
  const box = await menu.boundingBox();
  expect(box).not.toBeNull();
  expect((box?.y ?? 0) + (box?.height ?? 0)).toBeLessThanOrEqual(420);
  expect(box?.y ?? -1).toBeGreaterThanOrEqual(0);
  await harness.screenshot('daylist-menu-near-bottom');
});

it('shows the empty day, which takes no drop, and the "Encaixar" ring', async () => {
  const harness = await browser.open('daylist', {
    seed: { categories, tasks },
    options: { focusDate: '2026-12-20', dayCount: 1 },
  });
  const { page } = harness;
  await page.getByText('Dia em branco').waitFor();
  const view = page.getByTestId('empty-day');
  const allowed = await view.evaluate((element) => {
    const transfer = new DataTransfer();
    const over = new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer });
    element.dispatchEvent(over);
    return over.defaultPrevented;
  });
  expect(allowed).toBe(false);
  await page.getByRole('button', { name: 'Encaixar' }).click();
  const ring = page.getByTestId('fit-countdown-ring');
  expect(await ring.evaluate((el) => getComputedStyle(el).animationName)).toBe('encaixar-countdown');
  await page.waitForTimeout(1_500);
  await harness.screenshot('daylist-encaixar-ring');
  await page.getByRole('button', { name: 'Cancelar' }).click();
  await page.getByRole('button', { name: '+ Adicionar tarefa' }).click();
  await page.getByPlaceholder('Nome da nova tarefa...').fill('Caminhar');
  await harness.screenshot('daylist-empty-day-form');
  expect(await harness.changes()).toEqual([]);
});

it('takes drops from the task list again after a row was dropped on "Sem data"', async () => {
  const harness = await browser.open('daylist', {
    seed: { categories, tasks },
    options: { focusDate: '2026-12-17', dayCount: 1, withTaskList: true },
  });
  const { page } = harness;
  // The row goes back to the backlog: its row leaves the list before the drag has ended.
  await dragTo(harness, 'Reunião de equipe', { testId: 'backlog-drop-zone', half: 'upper' });
  await page.mouse.up();
  await expect
    .poll(() => harness.changes())
    .toEqual([{ method: 'DELETE', url: `/schedules/${second.schedule?.id}` }]);
  await expect.poll(() => rowOf(harness, 'Reunião de equipe').count()).toBe(0);

  // Then a backlog task dragged onto the list's last row lands after it.
  const source = await page
    .locator('[data-testid="task-row"]', { hasText: 'Ligar para o banco' })
    .boundingBox();
  const target = await rowOf(harness, 'Responder e-mails').boundingBox();
  if (!source || !target) throw new Error('nothing to drag or no place to drop');
  await page.mouse.move(source.x + 40, source.y + source.height / 2);
  await page.mouse.down();
  await page.mouse.move(target.x + 60, target.y + target.height * 0.75, { steps: 12 });
  await page.mouse.move(target.x + 62, target.y + target.height * 0.8, { steps: 2 });
  await expect.poll(() => page.getByTestId('drop-line').count()).toBe(1);
  await harness.screenshot('daylist-drop-after-backlog-drop');
  await page.mouse.up();
  await expect
    .poll(async () => (await harness.changes()).slice(1))
    .toEqual([
      {
        method: 'POST',
        url: '/schedules',
        body: {
          taskId: backlog.id,
          startTime: at(17, 11, 30).toISOString(),
          endTime: at(17, 11, 50).toISOString(),
        },
      },
    ]);
  await expect.poll(() => rowOf(harness, 'Ligar para o banco').count()).toBe(1);
  expect(await rowOf(harness, 'Ligar para o banco').evaluate((el) => getComputedStyle(el).opacity)).toBe('1');
});
