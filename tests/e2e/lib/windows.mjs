// Window state as the X server and the window manager see it.
import { waitFor, x } from './processes.mjs';

/**
 * The X id of the shell's top-level window titled exactly `title` (xdotool's match ignores case).
 * The toolkit names its other windows after the program too (its hidden client leader, which has
 * no window type, and passing ones such as a tooltip): only a normal window is one of the shell's.
 */
export async function findWindow(display, title) {
  return waitFor(`the window "${title}"`, async () => {
    const found = await x(display, 'xdotool', ['search', '--name', `^${title}$`]).catch(() => '');
    for (const id of found.trim().split('\n').filter(Boolean)) {
      if ((await windowState(display, id)).title !== title) continue;
      const type = await x(display, 'xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']);
      if (type.includes('_NET_WM_WINDOW_TYPE_NORMAL')) return id;
    }
    return null;
  });
}

/** Map state, size, title, _NET_WM_STATE atoms and whether the frame is drawn. */
export async function windowState(display, id) {
  const info = await x(display, 'xwininfo', ['-id', id]);
  const properties = await x(display, 'xprop', [
    '-id',
    id,
    '_NET_WM_NAME',
    '_NET_WM_STATE',
    '_MOTIF_WM_HINTS',
  ]);
  const number = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)?.[1]);
  const motif = /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)/.exec(properties)?.[1];
  const motifValues = motif ? motif.split(',').map((value) => Number(value.trim())) : null;
  return {
    viewable: /Map State:\s+IsViewable/.test(info),
    width: number('Width'),
    height: number('Height'),
    title: /_NET_WM_NAME\(UTF8_STRING\) = "(.*)"/.exec(properties)?.[1],
    states: (/_NET_WM_STATE\(ATOM\) = (.*)/.exec(properties)?.[1] ?? '')
      .split(',')
      .map((atom) => atom.trim())
      .filter(Boolean),
    // Motif hints: flags, functions, decorations, ...; decorations 0 with flag 2 = no frame.
    decorated: !(motifValues && motifValues[0] & 2 && motifValues[2] === 0),
  };
}
