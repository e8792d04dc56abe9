// Waits and failures that keep the user informed and keep what was typed, in the real shell and
// against the stand-in backend: a Google consent given long after the panel began to wait, and a
// settings save that stored the day window and then met a pause the backend refuses.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { createAccount, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { approveGoogleConsent } from './lib/google.mjs';
import { inputFor, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';
import { startUrlRecorder } from './lib/url-recorder.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-kept-shots-'));
const home = mkdtempSync(join(tmpdir(), 'velunta-kept-home-'));

let backend;
let keyring;
let recorder;
let planner;
let input;
let account;

const inMain = (script) => planner.main.evaluate(script);
const pageText = () => inMain('document.body.innerText');
const button = (text) => ({ text, selector: 'button' });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function shot(name) {
  await inMain(
    'new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 300))))',
  );
  await screenshot(planner.display, join(shots, `${name}.png`));
}

before(async () => {
  backend = await startBackend();
  keyring = await startKeyring();
  recorder = startUrlRecorder();
  account = await createAccount(backend);
  planner = await launch({
    env: {
      ...keyring.env,
      ...recorder.env,
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
    },
  });
  input = await inputFor(planner, 'main');
  // The presentation has its own scenario; here it would stand in front of the menu.
  await inMain(`localStorage.setItem('intro_carousel_seen_v1:${account.user.id}', 'true')`);
  await signIn(planner, account);
  await input.box('button[title="Menu"]', { timeoutMs: 30000 });
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
  recorder?.stop();
  rmSync(home, { recursive: true, force: true });
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

test('Google: the panel waits for the browser, says when the wait ends, and a consent given after 70 s still connects', async () => {
  await input.click('button[title="Menu"]');
  await input.click('button[title="Conectar Google Agenda"]');
  const pressed = Date.now();
  await input.click(button('Conectar Google Agenda'));
  await input.box({ text: 'Aguardando a autorização no navegador…', exact: false });
  await shot('google-waiting');

  // The consent page takes the user a while: the app's wait ends first, and says so.
  await input.box(
    { text: 'Ainda não recebemos a autorização do Google', exact: false },
    { timeoutMs: 90000 },
  );
  assert.ok(Date.now() - pressed >= 55000, 'the wait ended too early');
  assert.ok(!(await pageText()).includes('Aguardando a autorização no navegador'));
  await shot('google-wait-ended');
  await sleep(Math.max(0, pressed + 70000 - Date.now()));
  await approveGoogleConsent(recorder, backend);

  await input.click(button('Verificar de novo'));
  await input.box({ text: 'Feriados', selector: 'label span' }, { timeoutMs: 20000 });
  await shot('google-connected-late');
  // The check asked again; it opened no second consent page.
  assert.equal(recorder.urls().filter((url) => url.includes('/google/consent')).length, 1);
  await input.click('button[title="Fechar"]');
  await waitFor('the panel to close', async () => !(await pageText()).includes('Gerenciar agendas'));
});

test('settings: a pause the backend refuses stays, with its reason, after the day window was saved', async () => {
  await input.click('button[title="Menu"]');
  await input.click('button[title="Editar janela do dia e pausas"]');
  await input.box({ text: 'Janela do dia', selector: 'h3' });
  // The day window starts at 08:00: 09:00 from its hour list.
  await input.click({ text: '08', selector: 'section button[aria-haspopup=listbox]' });
  await input.click({ text: '09', selector: '[role=option]' });
  await input.click(button('+ Adicionar pausa'));
  const name = 'input[placeholder="Nome da pausa"]';
  await input.click(name);
  const long = 'x'.repeat(201);
  await input.type(long, { delayMs: 8 });
  await input.click(button('Salvar'));

  await input.box({ text: 'O nome da rotina pode ter no máximo 200 caracteres.' });
  await shot('settings-pause-refused');
  const profile = await backend.request('GET', `/user/${account.user.id}`, undefined, account.token);
  assert.equal(profile.body.startTime, '09:00');
  // No reload came to take the row away: it holds what was typed.
  await sleep(1000);
  assert.equal(await inMain(`document.querySelector('${name}').value`), long);

  await input.click(name);
  await input.key('ctrl+a', 'BackSpace');
  await input.type('Lanche');
  await input.click(button('Salvar'));
  await waitFor('the dialog to close', async () => !(await pageText()).includes('Janela do dia'));
  const routines = await backend.request('GET', '/user/routines', undefined, account.token);
  assert.deepEqual(
    routines.body.filter((routine) => routine.kind === 'blocked').map((routine) => routine.name),
    ['Lanche'],
  );
});
