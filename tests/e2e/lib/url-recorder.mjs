// A stand-in for the desktop's browser and mail program: a small program registered as the
// default handler of https and mailto links that writes down every URL it is given, one a line.
// The shell opens links through the desktop's handler lookup, so pointing the XDG folders here
// makes every link it opens land in the record instead of a real browser.
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { waitFor } from './processes.mjs';

/**
 * Answers { env, urls(), waitForUrl(match, what), stop() }. Give `env` to launch(); it sets the
 * shell's config folder (where the default handlers are chosen) and adds the recorder's
 * application folder before the system's.
 */
export function startUrlRecorder() {
  const root = mkdtempSync(join(tmpdir(), 'velunta-urls-'));
  const record = join(root, 'opened-urls');
  const program = join(root, 'bin', 'record-url');
  mkdirSync(join(root, 'bin'));
  mkdirSync(join(root, 'data', 'applications'), { recursive: true });
  mkdirSync(join(root, 'config'));
  writeFileSync(record, '');
  // The URL arrives as one argument; a line per call shows a split URL as several calls.
  writeFileSync(program, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  chmodSync(program, 0o755);
  writeFileSync(
    join(root, 'data', 'applications', 'velunta-url-recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=URL recorder\nExec=${program} %u\n` +
      'MimeType=x-scheme-handler/https;x-scheme-handler/mailto;\nNoDisplay=true\n',
  );
  writeFileSync(
    join(root, 'config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=velunta-url-recorder.desktop\n' +
      'x-scheme-handler/mailto=velunta-url-recorder.desktop\n',
  );

  const urls = () =>
    readFileSync(record, 'utf8')
      .split('\n')
      .filter((line) => line !== '');
  return {
    env: {
      XDG_CONFIG_HOME: join(root, 'config'),
      XDG_DATA_DIRS: [join(root, 'data'), '/usr/local/share', '/usr/share'].join(':'),
    },
    urls,
    /** The first recorded URL that `match` accepts, once there is one. */
    waitForUrl: (match, what = 'an opened URL') => waitFor(what, () => urls().find(match) ?? null, 15000),
    stop() {
      rmSync(root, { recursive: true, force: true });
    },
  };
}
