// The Google calendar hand-off as a scenario walks it: the consent the user gives in the browser
// (the stand-in backend's test route in place of Google's page) and the calendars ticked in the
// panel that opens then.
import assert from 'node:assert/strict';

/** Approves the consent page the shell opened, as the user would in the browser. */
export async function approveGoogleConsent(recorder, backend) {
  const consent = await recorder.waitForUrl((url) => url.includes('/google/consent'), 'the consent page');
  const decided = await backend.request('POST', '/test/google/consent', {
    state: new URL(consent).searchParams.get('state'),
    decision: 'approve',
    name: 'Lia Andrade',
    email: 'lia@example.com',
  });
  assert.ok(decided.status < 300, JSON.stringify(decided.body));
}

/**
 * Ticks or unticks the panel's calendars by name with clicks, once the panel lists them:
 * `wanted` maps a calendar's name to whether it should be ticked.
 */
export async function chooseGoogleCalendars(input, page, wanted) {
  await input.box({ text: 'Feriados', selector: 'label span' }, { timeoutMs: 20000 });
  for (const [name, tick] of Object.entries(wanted)) {
    const ticked = await page.evaluate(
      `[...document.querySelectorAll('label')].find((l) => l.innerText.includes(${JSON.stringify(name)}))
        .querySelector('input').checked`,
    );
    if (ticked !== tick) await input.click({ text: name, selector: 'label span' });
  }
}
