import { expect, it } from 'vitest';
import type { Task } from '../../planning/data/records';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../planning/testing/records';
import { startHarnessBrowser } from './harness';

const browser = startHarnessBrowser();

// Local times of the page (the harness browser runs in the machine's zone).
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
const tasks = [
  scheduled(1, 'Revisar proposta', at(17, 9), at(17, 9, 30)),
  scheduled(2, 'Reunião de equipe', at(17, 10), at(17, 10, 45)),
  scheduled(3, 'Responder e-mails', at(17, 11), at(17, 11, 30), { group: 'Casa', categoryId: testUuid(2) }),
  scheduled(4, 'Academia', at(17, 18, 30), at(17, 19, 30), { group: 'Casa', categoryId: testUuid(2) }),
  scheduled(5, 'Planejar semana', at(16, 14), at(16, 15), { status: 'Completed' }),
  makeTask({ id: testUuid(300), title: 'Ligar para o banco', group: 'Casa', categoryId: testUuid(2) }),
];

it('shows three days split into periods', async () => {
  const harness = await browser.open('daylist', {
    seed: { categories, tasks },
    options: { focusDate: '2026-12-17', dayCount: 3 },
  });
  await harness.screenshot('daylist-three-days');
  expect(await harness.page.getByTestId('day-column').count()).toBe(3);
});
