import { expect, it } from 'vitest';
import { colorKeyForName } from '../../planning/categories/palette';
import { makeCategory, testUuid } from '../../planning/testing/records';
import { startHarnessBrowser } from './harness';

const browser = startHarnessBrowser();

const sample =
  'amanhã tenho consulta às 10h, preciso terminar a proposta do Morvela, comprar presente da minha mãe e responder o Zanel…';
const categories = [
  makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'purple' }),
  makeCategory({ id: testUuid(2), name: 'Saúde', color: 'teal' }),
];

it('turns the sample sentence into drafts, takes a changed length and shows what was created', async () => {
  const harness = await browser.open('assistant', { seed: { categories } });
  const { page } = harness;
  await harness.screenshot('assistant-composer');
  const composer = page.getByLabel('Mensagem para a Mavi');
  await composer.click();
  await composer.fill(sample);
  await harness.screenshot('assistant-composer-expanded');
  await composer.press('Enter');

  const sheet = page.getByRole('dialog', { name: 'Conversa com a Mavi' });
  await sheet.getByText('Encaixado no seu dia ·').waitFor();
  await page.waitForTimeout(500);
  const titles = await sheet
    .getByLabel('Título da tarefa')
    .evaluateAll((inputs) => inputs.map((input) => (input as HTMLInputElement).value));
  expect(titles).toEqual([
    'Terminar a proposta do Morvela',
    'Consulta',
    'Responder o Zanel',
    'Comprar presente da minha mãe',
  ]);
  await harness.screenshot('assistant-drafts');

  const consulta = sheet.locator('li', { has: page.locator('input[value="Consulta"]') });
  await consulta.getByRole('button', { name: '1h', exact: true }).click();
  await harness.screenshot('assistant-duration-menu');
  // Every length reads whole, each in a box of its own, the menu inside the sheet.
  const entries = await page.getByRole('menuitemradio').evaluateAll((nodes) =>
    nodes.map((node) => {
      const box = node.getBoundingClientRect();
      return { left: box.left, right: box.right, top: box.top, cut: node.scrollWidth > node.clientWidth };
    }),
  );
  expect(entries).toHaveLength(8);
  expect(entries.filter((entry) => entry.cut)).toEqual([]);
  for (const [index, entry] of entries.entries()) {
    const after = entries[index + 1];
    if (after && after.top === entry.top) expect(after.left).toBeGreaterThan(entry.right);
  }
  const menuBox = await page.getByRole('menu').boundingBox();
  const sheetBox = await sheet.boundingBox();
  expect(menuBox && sheetBox && menuBox.x + menuBox.width <= sheetBox.x + sheetBox.width).toBe(true);
  await page.getByRole('menuitemradio', { name: '45min' }).click();
  expect(await consulta.getByLabel('Fim').inputValue()).toBe('10:45');

  // A press in a full time field selects the time, so typing replaces it.
  await consulta.getByLabel('Início').click();
  await page.keyboard.type('18');
  await page.keyboard.press('Enter');
  expect(await consulta.getByLabel('Início').inputValue()).toBe('18:00');
  expect(await consulta.getByLabel('Fim').inputValue()).toBe('18:45');
  await consulta.getByLabel('Fim').click();
  await page.keyboard.type('1930');
  await page.keyboard.press('Tab');
  expect(await consulta.getByLabel('Fim').inputValue()).toBe('19:30');

  await sheet.getByRole('button', { name: 'Família' }).click();
  await harness.screenshot('assistant-category-menu');
  await sheet.getByText('precisa da sua confirmação').click();

  await sheet.getByRole('button', { name: 'Aprovar' }).click();
  await sheet.getByText('Pronto, criei as tarefas no seu dia.').waitFor();
  const commits = await page.evaluate(() => window.__assistant?.commits ?? []);
  expect(commits).toHaveLength(1);
  const consultaSent = commits[0]?.drafts.find((draft) => draft.title === 'Consulta');
  expect(consultaSent?.estimate).toBe(90);
  expect(commits[0]?.drafts.find((draft) => draft.group === 'Família')?.groupColor).toBe(
    colorKeyForName('Família'),
  );
  expect(
    await sheet
      .locator('li')
      .filter({ hasText: /^✓Criou: / })
      .allTextContents(),
  ).toEqual(commits[0]?.drafts.map((draft) => `✓Criou: ${draft.title}`));
  await page.waitForTimeout(400);
  await harness.screenshot('assistant-approved');

  await sheet.getByTitle('Histórico de conversas').click();
  await page.waitForTimeout(400);
  await harness.screenshot('assistant-history');
});

it('fits the compact composer and its sheet beside a narrow window', async () => {
  const harness = await browser.open(
    'assistant',
    { seed: { categories }, options: { compact: true } },
    {
      width: 1000,
      height: 700,
    },
  );
  await harness.screenshot('assistant-compact');
  await harness.page.getByLabel('Mensagem para a Mavi').click();
  await harness.page
    .getByRole('dialog', { name: 'Conversa com a Mavi' })
    .getByText('Mavi', { exact: true })
    .waitFor();
  await harness.page.waitForTimeout(600);
  await harness.screenshot('assistant-compact-sheet');
});

it('animates nothing while the sheet is closed, and its orb again once it is open', async () => {
  const harness = await browser.open('assistant', { seed: { categories } });
  const { page } = harness;
  const sheet = page.getByRole('dialog', { name: 'Conversa com a Mavi', includeHidden: true });
  await sheet.waitFor({ state: 'attached' });
  // The endless animations the page is running, by the element's class.
  const running = () =>
    page.evaluate(() =>
      document
        .getAnimations()
        .filter((animation) => animation.playState === 'running')
        .filter((animation) => animation.effect?.getTiming().iterations === Infinity)
        .map((animation) => ((animation.effect as KeyframeEffect).target as Element).className),
    );
  expect(await running()).toEqual([]);
  await page.getByLabel('Mensagem para a Mavi').click();
  await page.getByTitle('Expandir conversa').click();
  await sheet.getByText('Mavi', { exact: true }).waitFor();
  expect(await running()).toEqual(['mavi-orb']);
  await sheet.getByTitle('Fechar').click();
  expect(await running()).toEqual([]);
});
