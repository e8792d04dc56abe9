// The assistant in the real shell against the stand-in backend, walked the way a user walks it:
// a sentence typed into the main screen's composer comes back as drafts in the chat sheet, a length
// changed in the editor and "Aprovar" create the tasks (the bubble then reads "Criou" per task, the
// answer says when they are, the backend holds them scheduled and tomorrow's list shows them); a
// voice note from WebKit's generated microphone is transcribed and sent as a message; without a
// transcript for it the toast says so and the sheet's input comes back.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchSignedIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { inputFor, screenshot } from './lib/input.mjs';
import { waitFor } from './lib/processes.mjs';

const SENTENCE =
  'amanhã tenho consulta às 10h, preciso terminar a proposta do Morvela, comprar presente da minha mãe e responder o Zanel…';
// The closed sheet stays in the page, hidden from assistive technology.
const SHEET = '[role=dialog][aria-label="Conversa com a Mavi"]:not([aria-hidden=true])';
const COMPOSER = 'textarea[aria-label="Mensagem para a Mavi"]';
// The user's own messages: the bubbles on the right.
const USER_BUBBLES = `${SHEET} .justify-end > div`;
// The composer's own controls, as against the sheet's of the same names.
const outsideSheet = (selector) => `${selector}:not([role=dialog] *)`;
const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-assistant-shots-'));

let backend;
let planner;
let input;

const inMain = (script) => planner.main.evaluate(script);
const texts = (selector) =>
  inMain(
    `[...document.querySelectorAll(${JSON.stringify(selector)})].map((e) => (e.matches('input, textarea') ? e.value : e.textContent))`,
  );
const button = (text, within = '') => ({ text, selector: `${within} button`.trim() });

/** The sheet's lists of done actions, each as its lines. */
const doneLists = () =>
  inMain(`[...document.querySelectorAll(${JSON.stringify(`${SHEET} ul`)})]
    .map((list) => [...list.children].map((line) => line.textContent))
    .filter((lines) => lines.length > 0 && lines.every((line) => line.startsWith('✓')))`);

/** Waits until the conversation has come to rest: it glides to its end whenever it grows. */
async function conversationAtRest() {
  const scrolled = () => inMain(`document.querySelector('${SHEET} .overflow-y-auto').scrollTop`);
  let last = await scrolled();
  await waitFor('the conversation at rest', async () => {
    await new Promise((resolve) => setTimeout(resolve, 150));
    const now = await scrolled();
    const still = now === last;
    last = now;
    return still;
  });
}

/** Whether the element lies wholly inside the box of the list that scrolls it. */
const inSight = (selector) =>
  inMain(`(() => {
    const element = document.querySelector(${JSON.stringify(selector)});
    let list = element.parentElement;
    while (getComputedStyle(list).overflowY !== 'auto') list = list.parentElement;
    const outer = list.getBoundingClientRect();
    const inner = element.getBoundingClientRect();
    // A pixel's leeway for the fractions of the layout.
    return inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1;
  })()`);

/** How opaque the element looks: its own opacity times its ancestors'. */
const shownOpacity = (selector) =>
  inMain(`(() => {
    let element = document.querySelector(${JSON.stringify(selector)});
    if (!element) return 0;
    let opacity = 1;
    for (; element; element = element.parentElement) opacity *= Number(getComputedStyle(element).opacity);
    return opacity;
  })()`);

/** The screen once the page has painted its last change and the transitions have ended. */
async function shot(name) {
  await inMain(
    'new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 500))))',
  );
  await screenshot(planner.display, join(shots, `${name}.png`));
}

/** Records a note with the microphone button `mic` and sends it from the bar with the button `cancel`. */
async function recordNote(mic, cancel) {
  await input.click(mic);
  await waitFor('the recording bar', async () => (await shownOpacity(cancel)) === 1);
  // Some of the generated tone.
  await new Promise((resolve) => setTimeout(resolve, 1200));
  await input.click(`${cancel} ~ button[title="Enviar"]`);
}

before(async () => {
  backend = await startBackend();
  planner = await launchSignedIn(backend);
  input = await inputFor(planner, 'main');
  // A new account is first shown the presentation; the user skips it.
  await input.click(button('Pular'), { timeoutMs: 30000 });
  await waitFor(
    'the presentation gone',
    async () => !(await inMain(`!!document.querySelector('[role=dialog]:not([aria-hidden=true])')`)),
  );
  // The failed update check (no feed here) lays its notice over the composer's buttons.
  await input.click('button[aria-label="Dispensar"]', { timeoutMs: 30000 });
});

after(async () => {
  await planner?.stop();
  await backend?.stop();
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

test('a typed sentence becomes drafts; a changed length and Aprovar create the scheduled tasks', async () => {
  await input.click(COMPOSER);
  await input.type(SENTENCE);
  assert.deepEqual(await texts(COMPOSER), [SENTENCE]);
  await input.key('Return');

  const titleFields = `${SHEET} input[aria-label="Título da tarefa"]`;
  await waitFor('the drafts in the sheet', async () => (await texts(titleFields)).length === 4, 20000);
  assert.deepEqual(await texts(USER_BUBBLES), [SENTENCE]);
  const titles = await texts(titleFields);
  assert.deepEqual([...titles].sort(), [
    'Comprar presente da minha mãe',
    'Consulta',
    'Responder o Zanel',
    'Terminar a proposta do Morvela',
  ]);
  // The editor lists the drafts by their start; the consultation keeps the 10h asked for.
  const starts = await texts(`${SHEET} input[aria-label="Início"]`);
  assert.equal(starts.length, 4);
  assert.deepEqual([...starts].sort(), starts);
  const row = `${SHEET} ul > li:nth-child(${titles.indexOf('Consulta') + 1})`;
  assert.deepEqual(await texts(`${row} input[aria-label="Início"]`), ['10:00']);
  await shot('assistant-1-drafts');

  // The last row's categories open in full sight, though the conversation ends just below them.
  await conversationAtRest();
  const lastCategory = `${SHEET} ul > li:last-child span[data-draft-control]`;
  await input.click(`${lastCategory} > button`);
  await input.box({ selector: `${lastCategory} button`, text: '+ Nova categoria' }, { scroll: false });
  await conversationAtRest();
  assert.ok(await inSight(`${lastCategory} > div`));
  await shot('assistant-2-categories');
  await input.click({ selector: `${SHEET} span`, text: 'precisa da sua confirmação' });
  await waitFor(
    'the categories closed',
    async () => !(await inMain(`!!document.querySelector('${lastCategory} > div')`)),
  );

  // The consultation's length, through its own length button and the menu of lengths.
  const length = `${row} span[data-draft-control]:last-of-type > button`;
  assert.deepEqual(await texts(length), ['1h']);
  await conversationAtRest();
  await input.click(length);
  await input.click({ selector: `${row} [role=menuitemradio]`, text: '45min' });
  await waitFor('the new length on the row', async () => (await texts(length))[0] === '45min');
  assert.deepEqual(await texts(`${row} input[aria-label="Fim"]`), ['10:45']);
  assert.equal(await inMain(`!!document.querySelector('${SHEET} [role=menu]')`), false);

  await conversationAtRest();
  await input.click(button('Aprovar', SHEET));
  await waitFor('the approval on the backend', () =>
    backend.log().some((line) => /^POST \/agent\/conversations\/[^/]+\/commit-drafts 200/.test(line)),
  );
  // The drafts' message now reads as done, one line per task in the editor's order, and only
  // there; the answer that follows says when the blocks are, the changed length included.
  const doneLines = titles.map((title) => `✓Criou: ${title}`);
  const paragraphs = () => texts(`${SHEET} p`);
  const answerText = async () => (await paragraphs()).find((text) => text.startsWith('Pronto!'));
  await waitFor('the answer to the approval', async () => (await answerText()) !== undefined);
  assert.deepEqual(await doneLists(), [doneLines]);
  const tomorrow = new Date(Date.now() + 86400000);
  const day = [tomorrow.getDate(), tomorrow.getMonth() + 1].map((n) => String(n).padStart(2, '0')).join('/');
  const answer = await answerText();
  assert.match(answer, /^Pronto! Criei 4 tarefas para você\./);
  assert.ok(answer.includes(`- Consulta: ${day}, 10:00–10:45`), answer);
  // The proposal above names no time that the editor could have changed.
  const proposal = (await paragraphs()).find((text) => text.startsWith('Separei'));
  assert.ok(proposal && !/\d\d:\d\d/.test(proposal), proposal);
  assert.equal((await texts(titleFields)).length, 0);
  await shot('assistant-3-approved');

  const { token } = planner.account;
  const tasks = (await backend.request('GET', '/tasks/schedules', undefined, token)).body;
  assert.deepEqual(tasks.map((task) => task.title).sort(), [...titles].sort());
  for (const task of tasks) assert.ok(task.schedule, JSON.stringify(task));
  const consultation = tasks.find((task) => task.title === 'Consulta');
  const { startDate, endDate } = consultation.schedule;
  assert.equal(new Date(startDate).getHours(), 10);
  assert.equal((new Date(endDate).getTime() - new Date(startDate).getTime()) / 60000, 45);
  assert.equal(consultation.estimate, 45);

  // The approved tasks are on tomorrow's list without a reload.
  await input.click(`${SHEET} button[title="Fechar"]`);
  await waitFor('the sheet closed', async () => !(await inMain(`!!document.querySelector('${SHEET}')`)));
  await input.click('button[aria-label="Próximo dia"]');
  const dayRows = '[data-testid=day-list-row]';
  await waitFor("the tasks on tomorrow's list", async () => (await texts(dayRows)).length === 4);
  const consultationRow = (await texts(dayRows)).find((line) => line.includes('Consulta'));
  assert.match(consultationRow, /10:00.*10:45/);
  await shot('assistant-4-tomorrow');
});

test('a voice note arrives as a message; without a transcript the toast says so and the input comes back', async () => {
  const said = 'comprar pão amanhã às 9h';
  assert.equal((await backend.request('POST', '/test/transcripts/any', { text: said })).status, 204);

  // From the composer: the transcript opens the sheet and is sent at once.
  await recordNote(
    outsideSheet('button[title="Gravar áudio"]'),
    outsideSheet('button[aria-label="Cancelar gravação"]'),
  );
  await waitFor(
    'the transcript as the user message',
    async () => (await texts(USER_BUBBLES)).includes(said),
    30000,
  );
  const uploads = (await backend.request('GET', '/test/transcripts/uploads')).body;
  assert.equal(uploads.length, 1, JSON.stringify(uploads));
  // The engine records in the first format it offers (mp4 on Debian 12's, webm on 13's); the
  // file is named after the format it holds.
  const format = /^audio\/(mp4|webm|ogg|wav)\b/.exec(uploads[0].type)?.[1];
  assert.ok(format, `a recording format: ${JSON.stringify(uploads)}`);
  assert.equal(uploads[0].name, `recording.${format}`);
  assert.ok(uploads[0].size > 0, JSON.stringify(uploads));
  await waitFor('the answer to the note', async () =>
    (await texts(`${SHEET} input[aria-label="Título da tarefa"]`)).includes('Comprar pão'),
  );
  await waitFor('the composer out of the way', async () => (await shownOpacity(COMPOSER)) === 0);
  await shot('assistant-5-voice-note');

  // From the sheet, with no transcript for any audio.
  assert.equal((await backend.request('POST', '/test/transcripts/any', { text: null })).status, 204);
  const sheetInput = `${SHEET} textarea`;
  await recordNote(
    `${SHEET} button[title="Gravar áudio"]`,
    `${SHEET} button[aria-label="Cancelar gravação"]`,
  );
  await waitFor('the transcription failure toast', async () =>
    (await texts('[role=alert]')).some((line) => line.includes('Falha ao transcrever o áudio')),
  );
  await waitFor('the input back', async () => (await shownOpacity(sheetInput)) === 1);
  assert.equal((await backend.request('GET', '/test/transcripts/uploads')).body.length, 2);
  assert.equal((await texts(USER_BUBBLES)).filter((line) => line === said).length, 1);
  await shot('assistant-6-transcription-failed');
});
