// The first run in the real shell, against the stand-in backend, walked the way a new user walks
// it: signing up from the welcome screen, the name, the phone, the day window and the pauses, a
// first sentence to the assistant turned into the first planned day, and the main screen it
// opens on; then the settings dialog on what the onboarding saved; and signing in with Google
// from a fresh profile, refused once and then allowed.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { startBackend } from './lib/backend.mjs';
import { inputFor, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';
import { startUrlRecorder } from './lib/url-recorder.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-onboarding-shots-'));
// The backend keeps its accounts in memory for this run only.
const email = 'nova@example.com';
const password = 'senha-nova';

let backend;
let recorder;
// The planner of the scenario running now, on a fresh profile of its own.
let run;
let input;
let token;
let userId;

const day = (offset) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset);
};
const isoDay = (date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

/** A planner on a fresh profile: its own home, keyring and display, nobody signed in. */
async function startFresh() {
  const home = mkdtempSync(join(tmpdir(), 'velunta-onboarding-home-'));
  const keyring = await startKeyring();
  const env = {
    ...keyring.env,
    ...recorder.env,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
  };
  let planner;
  try {
    planner = await launch({ env });
  } catch (error) {
    // On a busy machine the window manager now and then misses the fresh display; once more.
    if (!String(error.message).includes('the window manager')) throw error;
    planner = await launch({ env });
  }
  run = {
    planner,
    async stop() {
      await planner.stop();
      await keyring.stop();
      rmSync(home, { recursive: true, force: true });
    },
  };
  input = await inputFor(planner, 'main');
}

const inMain = (script) => run.planner.main.evaluate(script);
const button = (text, extra = {}) => ({ text, selector: 'button', ...extra });
const heading = (text) => input.box({ text, selector: 'h1' }, { timeoutMs: 20000 });
/** Lines the backend has logged from `from` on that begin so. */
const loggedSince = (from, line) =>
  backend
    .log()
    .slice(from)
    .filter((entry) => entry.startsWith(line));
const logged = (line, from = 0) =>
  waitFor(`the backend to log "${line}"`, () => loggedSince(from, line).length > 0);

/** The screen once the page has painted its last change and the step has slid in. */
async function shot(name) {
  await inMain(
    'new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 500))))',
  );
  await screenshot(run.planner.display, join(shots, `${name}.png`));
}

/** Picks a time on a time picker: the part's button showing `from`, then `to` in its list. */
async function pickTime(from, to, index = 0) {
  await input.click({ text: from, selector: 'button[aria-haspopup=listbox]', index });
  await input.click({ text: to, selector: '[role=listbox] [role=option]' });
  await waitFor(
    'the time list to close',
    async () => !(await inMain(`!!document.querySelector('[role=listbox]')`)),
  );
}

const profileOnBackend = async () => (await backend.request('GET', `/user/${userId}`, undefined, token)).body;
const fieldValues = (selector) =>
  inMain(`[...document.querySelectorAll(${JSON.stringify(selector)})].map((field) => field.value)`);

before(async () => {
  backend = await startBackend();
  recorder = startUrlRecorder();
  await startFresh();
});

after(async () => {
  await run?.stop();
  await backend?.stop();
  recorder?.stop();
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

test('a fresh profile greets, and an account is created from the form', async () => {
  await heading('Bem-vindo(a) ao Velunta');
  // "Começar" shows once the greeting has settled.
  await waitFor('"Começar" to be pressable', () =>
    inMain(
      `[...document.querySelectorAll('button')].some((b) => b.textContent === 'Começar' && !b.disabled)`,
    ),
  );
  await shot('01-welcome');
  await input.click(button('Começar'));
  await heading('Bem-vindo(a)');
  await input.click(button('Criar conta'));
  await heading('Crie sua conta');
  await input.click('input[type=email]');
  await input.type(email);
  await input.click('input[placeholder="senha"]');
  await input.type(password);
  await input.click('input[placeholder="confirmar senha"]');
  await input.type(`${password}x`);
  assert.equal(await inMain(`document.querySelector('form button[type=submit]').disabled`), true);
  await input.click('input[type=checkbox]');
  // A refused confirmation shows its message, and nothing on the form moves for it.
  const submitBox = await input.box('form button[type=submit]');
  await input.click('form button[type=submit]');
  await waitFor('the mismatch message', () =>
    inMain(`document.body.innerText.includes('As senhas não coincidem.')`),
  );
  assert.deepEqual(await input.box('form button[type=submit]'), submitBox);
  await shot('02-sign-up-mismatch');
  await input.click('input[placeholder="confirmar senha"]');
  await input.key('End', 'BackSpace');
  await shot('02-sign-up');
  const mark = backend.log().length;
  await input.click('form button[type=submit]');

  await heading('Como posso te chamar?');
  assert.deepEqual(
    [...loggedSince(mark, 'POST /user 201'), ...loggedSince(mark, 'POST /user/login 200')],
    ['POST /user 201', 'POST /user/login 200'],
  );
  // The session the shell now keeps, to read the account's records on the backend with.
  const session = await inMain(`window.__velunta.invoke('get_auth_data', {})`);
  ({ token } = session);
  userId = session.user.id;
  // The account is named after the address until the user gives a first name.
  assert.equal(session.user.name, 'nova');
});

test('the name goes with Enter and the phone shows as typed digits formatted', async () => {
  // The field takes the focus by itself once the step has settled.
  await waitFor('the name field focused', () => inMain(`document.activeElement?.id === 'onb-name-input'`));
  await input.type('Lia');
  await shot('03-name');
  const mark = backend.log().length;
  await input.key('Return');
  await heading('Seu telefone');
  await logged('PATCH /user 200', mark);

  await input.click('#onb-phone-input');
  await input.type('11987654321');
  assert.deepEqual(await fieldValues('#onb-phone-input'), ['(11) 98765-4321']);
  await shot('04-phone');
  const phoneMark = backend.log().length;
  await input.click(button('Continuar'));
  await heading('Quando começa e termina seu dia?');
  await logged('PATCH /user 200', phoneMark);
  const profile = await profileOnBackend();
  assert.equal(profile.name, 'Lia');
  assert.equal(profile.phone, '11987654321');
});

test('the day window and the pauses are saved before the brain dump', async () => {
  await pickTime('07', '08');
  await pickTime('23', '22');
  await shot('05-day');
  await input.click(button('Continuar'));
  await heading('Intervalos de pausa');
  assert.deepEqual(await fieldValues('input[placeholder="Nome da pausa"]'), ['Almoço']);

  await input.click(button('+ Adicionar pausa'));
  await input.click({ selector: 'input[placeholder="Nome da pausa"]', index: 1 });
  await input.typeChecked('Café', async () => (await fieldValues('input[placeholder="Nome da pausa"]'))[1]);
  // The new pause runs 14:00–14:30: make it 15:00–15:15.
  await pickTime('14', '15', 0);
  await pickTime('14', '15', 0);
  await pickTime('30', ':15');
  await input.click({ text: 'Todos os dias', selector: '[data-testid=pause-row] button', index: 1 });
  await input.click({ text: 'Dias úteis', selector: '[role=option]', exact: false });
  await shot('06-pauses');
  const mark = backend.log().length;
  await input.click(button('Continuar'));
  await heading('Me fala: o que você tem pra fazer hoje ou amanhã?');
  await logged('POST /user/onboarding/complete 200', mark);
  const profile = await profileOnBackend();
  assert.equal(profile.startTime, '08:00');
  assert.equal(profile.endTime, '22:00');
  assert.equal(profile.onboardingCompletedAt ?? null, null);
});

test('a sentence for tomorrow becomes the first planned day, and the main screen opens on it', async () => {
  await input.click('textarea');
  const sentence = 'amanhã preciso terminar a proposta às 10h e comprar pão';
  await input.typeChecked(sentence, async () => (await fieldValues('textarea'))[0]);
  await shot('07-brain-dump');
  await input.click(button('Enviar'));
  await input.box(button('Confirmar e montar meu dia'), { timeoutMs: 30000 });
  await shot('08-drafts');
  const mark = backend.log().length;
  await input.click(button('Confirmar e montar meu dia'));
  await heading('Deixa comigo, Lia…');
  await shot('09-building');
  await waitFor('the planned day to show', () =>
    inMain(`document.querySelectorAll('[data-testid=plan-row]').length >= 2`),
  );
  await waitFor('the drafts committed', () =>
    loggedSince(mark, 'POST /agent/conversations/').some((line) => /\/commit-drafts 2\d\d$/.test(line)),
  );
  await waitFor('"Entrar no meu dia" to be pressable', () =>
    inMain(
      `[...document.querySelectorAll('button')].some((b) => b.textContent.includes('Entrar no meu dia') && !b.disabled)`,
    ),
  );
  const groups = await inMain(`[...document.querySelectorAll('h2')].map((h) => h.textContent)`);
  assert.ok(
    groups.every((label) => label.startsWith('Amanhã · ')),
    JSON.stringify(groups),
  );
  await shot('10-revealed');

  const enterMark = backend.log().length;
  await input.click(button('Entrar no meu dia'));
  await waitFor(
    'the overlay to go',
    async () => !(await inMain(`!!document.querySelector('[data-testid=onboarding-overlay]')`)),
  );
  assert.equal(loggedSince(enterMark, 'POST /user/onboarding/complete 200').length, 1);
  await input.click(button('Pular'), { timeoutMs: 20000 });
  await waitFor(
    'the presentation to close',
    async () => !(await inMain(`!!document.querySelector('[role=dialog]:not([aria-hidden=true])')`)),
  );
  await shot('11-main-screen');

  assert.equal(
    await inMain(
      `document.querySelector('button[title="Visualização em lista"]').getAttribute('aria-pressed')`,
    ),
    'true',
  );
  const days = await waitFor('three days from tomorrow', async () => {
    const shown = await inMain(
      `[...document.querySelectorAll('[data-testid=day-column]')].map((c) => c.dataset.day)`,
    );
    return shown.length === 3 ? shown : null;
  });
  // Tomorrow in the middle of the three, holding the planned tasks.
  assert.deepEqual(
    days.map((shown) => shown.slice(0, 10)),
    [0, 1, 2].map((n) => isoDay(day(n))),
  );
  const tomorrow = await inMain(`document.querySelectorAll('[data-testid=day-column]')[1].innerText`);
  assert.match(tomorrow, /Terminar a proposta/);
  assert.match(tomorrow, /Comprar pão/);

  const routines = await backend.request('GET', '/user/routines', undefined, token);
  const pauses = routines.body.map(({ name, startTime, endTime, kind, daysOfWeek }) => ({
    name,
    startTime,
    endTime,
    kind,
    daysOfWeek,
  }));
  // Sent twice (after the pauses and at the end), kept once.
  assert.deepEqual(
    pauses.sort((a, b) => a.name.localeCompare(b.name)),
    [
      { name: 'Almoço', startTime: '12:00', endTime: '13:00', kind: 'blocked', daysOfWeek: [] },
      { name: 'Café', startTime: '15:00', endTime: '15:15', kind: 'blocked', daysOfWeek: [1, 2, 3, 4, 5] },
    ],
  );
  const profile = await profileOnBackend();
  assert.equal(profile.startTime, '08:00');
  assert.equal(profile.endTime, '22:00');
  assert.ok(profile.onboardingCompletedAt, JSON.stringify(profile));
});

test('the settings show what the onboarding saved; the timer choice is kept at once and a rename sends one update', async () => {
  await input.click('button[title="Menu"]');
  await input.click({ text: 'Configurações', selector: '[role=menuitem]' });
  await input.box({ text: 'Janela do dia', selector: 'h3' });
  await waitFor(
    'the pauses loaded',
    async () => (await fieldValues('[role=dialog] input[placeholder="Nome da pausa"]')).length === 2,
  );
  const dialogTimes = await inMain(
    `[...document.querySelectorAll('[role=dialog] section')][0].innerText.replace(/\\s+/g, '')`,
  );
  assert.equal(dialogTimes, 'Janeladodia' + 'Nadaseráagendadoforadessajanela.' + '08:00—22:00');
  assert.deepEqual(await fieldValues('[role=dialog] input[placeholder="Nome da pausa"]'), ['Almoço', 'Café']);
  await shot('12-settings');

  await input.click(button('Sempre'));
  assert.equal(await inMain(`localStorage.getItem('timer_seconds_display')`), 'always');
  assert.equal(
    await inMain(
      `[...document.querySelectorAll('button[aria-pressed=true]')].some((b) => b.textContent === 'Sempre')`,
    ),
    true,
  );

  const cafe = (await backend.request('GET', '/user/routines', undefined, token)).body.find(
    (r) => r.name === 'Café',
  );
  await input.click({ selector: '[role=dialog] input[placeholder="Nome da pausa"]', index: 1 });
  await input.key('ctrl+a');
  await input.type('Lanche');
  await shot('13-settings-renamed');
  const mark = backend.log().length;
  await input.click(button('Salvar'));
  await waitFor(
    'the dialog to close',
    async () => !(await inMain(`!!document.querySelector('[role=dialog]:not([aria-hidden=true])')`)),
  );
  const changes = backend
    .log()
    .slice(mark)
    .filter((line) => /^(POST|PATCH|PUT|DELETE) /.test(line));
  assert.deepEqual(changes, [`PATCH /user/routines/${cafe.id} 200`]);
  const renamed = (await backend.request('GET', '/user/routines', undefined, token)).body.find(
    (r) => r.id === cafe.id,
  );
  assert.equal(renamed.name, 'Lanche');
  assert.deepEqual(renamed.daysOfWeek, [1, 2, 3, 4, 5]);
});

test('Google sign-in from a fresh profile: a refusal shows an error, an approval leads to the name', async () => {
  await run.stop();
  run = undefined;
  await startFresh();
  await heading('Bem-vindo(a) ao Velunta');
  await waitFor('"Começar" to be pressable', () =>
    inMain(
      `[...document.querySelectorAll('button')].some((b) => b.textContent === 'Começar' && !b.disabled)`,
    ),
  );
  await input.click(button('Começar'));
  await heading('Bem-vindo(a)');

  const consentState = async (seen) => {
    const url = await recorder.waitForUrl(
      (u) => u.includes('/google/') && !seen.includes(u),
      'the Google consent page',
    );
    return { url, state: new URL(url).searchParams.get('state') };
  };
  const opened = recorder.urls();
  await input.click(button('Continuar com Google'));
  await input.box(button('Conectando…'));
  const refused = await consentState(opened);
  await shot('14-google-connecting');
  const denied = await backend.request('POST', '/test/google/consent', {
    state: refused.state,
    decision: 'deny',
  });
  assert.ok(denied.status < 300, JSON.stringify(denied.body));
  const error = await waitFor(
    'the refusal told',
    () => inMain(`document.querySelector('[role=alert]')?.textContent ?? null`),
    20000,
  );
  // The backend's own words, not the HTTP library's.
  assert.equal(error.trim(), 'O acesso à conta Google foi negado.');
  const enabled = await inMain(
    `[...document.querySelectorAll('button')].filter((b) => ['Continuar com Google', 'Entrar'].includes(b.textContent.trim())).map((b) => b.textContent.trim() + ':' + !b.disabled)`,
  );
  assert.ok(enabled.includes('Continuar com Google:true'), JSON.stringify(enabled));
  await shot('15-google-denied');

  await input.click(button('Continuar com Google'));
  const allowed = await consentState([...opened, refused.url]);
  const approved = await backend.request('POST', '/test/google/consent', {
    state: allowed.state,
    decision: 'approve',
    name: 'Rui Tavares',
    email: 'rui@example.com',
  });
  assert.ok(approved.status < 300, JSON.stringify(approved.body));
  await heading('Como posso te chamar?');
  await shot('16-google-name');
});
