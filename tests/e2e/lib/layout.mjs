/* global window, document, getComputedStyle, Node -- layoutFaults runs in the page */
// What a small window does to a screen, read in the page: layoutFaults runs there (pass it to
// evaluate as `(${layoutFaults})()`) and answers one line per fault, none when the screen fits.
//
// It scrolls every scrolling area to its end first, then looks at each element drawn: nothing may
// lie beyond the window's edges (a scrolling area may hold more than it shows, downwards only),
// no area scrolls sideways, no text is cut while its box has room left in its row, and nothing a
// scrolling area holds may stay under the floating composer at the end of its scroll. With
// `ends: 'start'` it leaves the areas at their start instead.
export function layoutFaults({ ends = 'end' } = {}) {
  const width = window.innerWidth;
  const height = window.innerHeight;
  const faults = [];
  const label = (element) => {
    const text =
      element.getAttribute('aria-label') ||
      element.getAttribute('title') ||
      (element.textContent || '').replace(/\s+/g, ' ').trim();
    return `${element.tagName.toLowerCase()} "${text.slice(0, 48)}"`;
  };
  const drawn = (element) => {
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && style.display !== 'none';
  };
  // What is put away (the closed conversation sheet below the window, a hidden sidebar) is no
  // part of the screen.
  const elements = [...document.body.querySelectorAll('*')].filter(
    (element) => drawn(element) && !element.closest('[inert], [aria-hidden="true"], [hidden]'),
  );
  const scrolls = (element, axis) => {
    const style = getComputedStyle(element);
    const overflow = axis === 'x' ? style.overflowX : style.overflowY;
    const more =
      axis === 'x' ? element.scrollWidth - element.clientWidth : element.scrollHeight - element.clientHeight;
    return (overflow === 'auto' || overflow === 'scroll') && more > 1;
  };
  const areas = elements.filter((element) => scrolls(element, 'y'));
  for (const area of areas) area.scrollTop = ends === 'end' ? area.scrollHeight : 0;
  if (document.scrollingElement && document.scrollingElement.scrollWidth > width + 1)
    faults.push('the page scrolls sideways');
  for (const element of elements) {
    if (scrolls(element, 'x')) faults.push(`scrolls sideways: ${label(element)}`);
  }

  const composer = document.querySelector('textarea[aria-label="Mensagem para a Mavi"]')?.closest('.z-30');
  const composerBox = composer && drawn(composer) ? composer.getBoundingClientRect() : null;
  // The elements that carry something to read or to press: a control, or an element with text
  // of its own.
  const carries = (element) =>
    element.matches('button, input, textarea, select, [role="button"], [data-event-id]') ||
    [...element.childNodes].some(
      (node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '',
    );
  const clipped = (element) => {
    // The part of the element that its scrolling or clipping ancestors let show.
    let box = element.getBoundingClientRect();
    let { top, bottom, left, right } = box;
    for (let parent = element.parentElement; parent; parent = parent.parentElement) {
      const style = getComputedStyle(parent);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const outer = parent.getBoundingClientRect();
      top = Math.max(top, outer.top);
      bottom = Math.min(bottom, outer.bottom);
      left = Math.max(left, outer.left);
      right = Math.min(right, outer.right);
    }
    return { top, bottom, left, right };
  };
  for (const element of elements) {
    if (!carries(element) || (composer && composer.contains(element))) continue;
    const box = element.getBoundingClientRect();
    const inArea = areas.some((area) => area.contains(element));
    if (
      box.left < -0.5 ||
      box.right > width + 0.5 ||
      (!inArea && (box.top < -0.5 || box.bottom > height + 0.5))
    )
      faults.push(`outside the window: ${label(element)} at ${Math.round(box.left)},${Math.round(box.top)}`);
    const style = getComputedStyle(element);
    if (style.textOverflow === 'ellipsis' && element.scrollWidth > element.clientWidth + 1) {
      // Cut: a fault when the row it sits in had the room for the whole text.
      const row = element.parentElement;
      const used = [...row.children].reduce((sum, child) => sum + child.getBoundingClientRect().width, 0);
      const room = row.clientWidth - used;
      if (room >= element.scrollWidth - element.clientWidth)
        faults.push(`cut with room left: ${label(element)}`);
    }
    if (composerBox && inArea && ends === 'end') {
      const seen = clipped(element);
      const under =
        seen.bottom - seen.top > 0.5 &&
        seen.right - seen.left > 0.5 &&
        seen.top < composerBox.bottom &&
        seen.bottom > composerBox.top &&
        seen.left < composerBox.right &&
        seen.right > composerBox.left;
      if (under) faults.push(`under the composer: ${label(element)}`);
    }
  }
  return faults;
}
