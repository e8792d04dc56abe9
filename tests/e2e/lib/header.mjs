// The main screen's header controls, worked as a user works them, through `input` (inputFor's
// answer for the main window).

/** Clicks a view switch and waits until the page has taken it: later targets move with the layout. */
export async function chooseView(input, title) {
  await input.click(`button[title="${title}"]`);
  await input.box(`button[title="${title}"][aria-pressed="true"]`);
}

/** Picks a day count from the header's menu and waits until the header shows it. */
export async function chooseDayCount(input, label) {
  await input.click('button[title="Número de dias exibidos"]');
  await input.click({ text: label, selector: '[role=menuitemradio]' });
  await input.box({
    text: label,
    selector: 'button[title="Número de dias exibidos"]',
  });
}
