import { expect, it } from 'vitest';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../planning/testing/records';
import { startHarnessBrowser } from './harness';

const browser = startHarnessBrowser();

const categories = [
  makeCategory({ id: testUuid(1), name: 'Casa', color: 'teal' }),
  makeCategory({ id: testUuid(2), name: 'Trabalho', isDefault: true, color: 'purple' }),
  makeCategory({ id: testUuid(3), name: 'Saúde' }),
];

it('shows the row buttons on hover only, and the colour popover unclipped over a scrolling panel', async () => {
  const harness = await browser.open('categories', { seed: { categories } });
  const { page } = harness;
  const edit = page.getByRole('button', { name: 'Editar categoria' }).first();
  expect(await edit.evaluate((el) => getComputedStyle(el).opacity)).toBe('0');
  await page.getByRole('button', { name: /Casa/ }).hover();
  await expect.poll(() => edit.evaluate((el) => getComputedStyle(el).opacity)).toBe('1');
  await harness.screenshot('categories-hover');

  await page.getByRole('button', { name: 'Mudar cor da categoria' }).click();
  const popover = page.getByRole('dialog');
  const box = await popover.boundingBox();
  expect(box?.width).toBe(168);
  await page.getByRole('button', { name: 'Cor pink' }).click();
  await expect
    .poll(() => harness.changes())
    .toEqual([{ method: 'PATCH', url: `/categories/${testUuid(1)}`, body: { color: 'pink' } }]);
  await page.getByRole('button', { name: '+ Nova categoria' }).click();
  await page.getByPlaceholder('Nome da categoria').fill('Estudos');
  await harness.screenshot('categories-create');
});

it('keeps the chooser inside the window for a category of 10,000 characters, the name cut and whole on hover', async () => {
  const long = 'Categoria'.repeat(1_112).slice(0, 10_000);
  const width = 900;
  const harness = await browser.open(
    'daylist',
    {
      seed: {
        categories: [...categories, makeCategory({ id: testUuid(4), name: long })],
        tasks: [
          makeTask({
            id: testUuid(100),
            title: 'Revisar proposta',
            group: 'Casa',
            categoryId: testUuid(1),
            schedule: makeSchedule(testUuid(200), new Date(2026, 11, 17, 9), new Date(2026, 11, 17, 10)),
          }),
        ],
      },
      options: { focusDate: '2026-12-17', dayCount: 1 },
    },
    { width, height: 600 },
  );
  const { page } = harness;
  await page.getByTitle('Mudar categoria').first().click();
  const menu = page.getByRole('menu', { name: 'Categorias' });
  const box = await menu.boundingBox();
  expect(box?.x ?? -1).toBeGreaterThanOrEqual(0);
  expect((box?.x ?? 0) + (box?.width ?? Infinity)).toBeLessThanOrEqual(width);
  expect(box?.width ?? Infinity).toBeLessThan(320);
  const name = menu.getByTitle(long);
  expect(await name.evaluate((el) => getComputedStyle(el).textOverflow)).toBe('ellipsis');
  expect(await name.evaluate((el) => el.scrollWidth > el.clientWidth)).toBe(true);
  await harness.screenshot('categories-long-name');
});
