// What the benchmark measures inside the main page: when something first shows, how long a key
// takes to reach the screen, and the frames drawn while something moves. A frame counts as drawn
// once the task after its animation frame runs.
export const installProbes = `(() => {
  if (window.__scale) return true;
  const afterFrame = (done) => requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));
  const scale = {
    shown: {},
    // With visible set, an element there but hidden (a view kept while another shows) does not count.
    watch(key, selector, { visible = false } = {}) {
      scale.shown[key] = null;
      const check = () => {
        const element = document.querySelector(selector);
        if (!element || (visible && element.getClientRects().length === 0)) return false;
        observer.disconnect();
        afterFrame((at) => (scale.shown[key] = at));
        return true;
      };
      const observer = new MutationObserver(check);
      if (!check()) observer.observe(document, { childList: true, subtree: true, attributes: visible });
    },
    keys: [],
    watchKeys() {
      scale.keys = [];
      if (scale.keyListener) return;
      // Timed from when the page gets the key: the event's own time stamp is not on this clock in
      // every engine. Keys queued behind a busy page show in the whole typing time.
      scale.keyListener = () => {
        const entry = { down: performance.now(), painted: null };
        scale.keys.push(entry);
        afterFrame((at) => (entry.painted = at));
      };
      window.addEventListener('keydown', scale.keyListener, true);
    },
    clicks: [],
    watchClicks() {
      scale.clicks = [];
      if (scale.clickListener) return;
      scale.clickListener = () => scale.clicks.push(performance.now());
      window.addEventListener('click', scale.clickListener, true);
    },
    frames: null,
    startFrames() {
      scale.frames = [];
      const tick = (at) => {
        if (!scale.frames) return;
        scale.frames.push(at);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    },
    stopFrames() {
      const frames = scale.frames ?? [];
      scale.frames = null;
      return frames.slice(1).map((at, index) => at - frames[index]);
    },
  };
  window.__scale = scale;
  return true;
})()`;
