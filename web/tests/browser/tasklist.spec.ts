import { expect, it } from 'vitest';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../planning/testing/records';
import { startHarnessBrowser } from './harness';

const browser = startHarnessBrowser();

const work = makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'purple', isDefault: true });
const home = makeCategory({ id: testUuid(2), name: 'Casa', color: 'teal' });
const hoursFromNow = (hours: number) => new Date(Date.now() + hours * 3_600_000);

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
    conclusionDate: new Date().toISOString(),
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
});
