import { expect, it } from 'vitest';
import { makeCategory, testUuid } from '../../planning/testing/records';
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
