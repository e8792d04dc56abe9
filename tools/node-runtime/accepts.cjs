// Tells whether the Node.js running this script satisfies every `engines.node` range that the
// web build's lock file declares for the packages installed on this platform. Exits 0 when it
// does; otherwise prints each package whose range it misses and exits 1. Written for any Node.js
// from 12 on, since its job is to judge an old one, and with no packages of its own.
'use strict';

const { readFileSync } = require('node:fs');

/** [major, minor, patch] of "v20.19.0", "20.19" or "20"; missing parts are null. */
function parts(text) {
  const match = /^v?(\d+|[xX*])(?:\.(\d+|[xX*]))?(?:\.(\d+|[xX*]))?(?:[-+].*)?$/.exec(text);
  if (!match) throw new Error(`cannot read the version "${text}"`);
  return match.slice(1, 4).map((part) => (part === undefined || /^[xX*]$/.test(part) ? null : Number(part)));
}

function compare(a, b) {
  for (let index = 0; index < 3; index += 1) {
    if (a[index] !== b[index]) return a[index] - b[index];
  }
  return 0;
}

const filled = (version) => version.map((part) => part ?? 0);

/** The lowest version above every version that `version` (partial) names, e.g. 20 -> 21.0.0. */
function pastPartial(version) {
  const known = version.findIndex((part) => part === null);
  if (known === -1) return null;
  if (known === 0) return null;
  const next = version.slice(0, known);
  next[known - 1] += 1;
  return filled(next.concat([null, null, null]).slice(0, 3));
}

/** One comparator ("^20.19.0", ">=18", "20.x") as a list of [operator, version] bounds. */
function bounds(comparator) {
  const match = /^(\^|~|>=|<=|>|<|=)?\s*(.*)$/.exec(comparator);
  const operator = match[1] ?? '';
  const version = parts(match[2] === '' ? '*' : match[2]);
  const low = filled(version);
  switch (operator) {
    case '>=':
      return [['>=', low]];
    case '>': {
      const past = pastPartial(version);
      return [past ? ['>=', past] : ['>', low]];
    }
    case '<':
      return [['<', low]];
    case '<=': {
      const past = pastPartial(version);
      return [past ? ['<', past] : ['<=', low]];
    }
    case '^': {
      const [major, minor] = low;
      const first = major > 0 || version[1] === null ? 0 : minor > 0 || version[2] === null ? 1 : 2;
      const high = low.slice(0, first + 1).concat([0, 0]).slice(0, 3);
      high[first] += 1;
      return [['>=', low], ['<', high]];
    }
    case '~': {
      const upto = version[1] === null ? 0 : 1;
      const high = low.slice(0, upto + 1).concat([0, 0]).slice(0, 3);
      high[upto] += 1;
      return [['>=', low], ['<', high]];
    }
    default: {
      if (version[0] === null) return [];
      const past = pastPartial(version);
      return past ? [['>=', low], ['<', past]] : [['=', low]];
    }
  }
}

const holds = {
  '>=': (order) => order >= 0,
  '>': (order) => order > 0,
  '<': (order) => order < 0,
  '<=': (order) => order <= 0,
  '=': (order) => order === 0,
};

/** Whether `version` ("20.19.0") lies in `range` ("^20.19.0 || >=22.12.0", "1.2 - 2", ...). */
function satisfies(version, range) {
  const actual = filled(parts(version));
  return range.split('||').some((alternative) => {
    const text = alternative.trim().replace(/(\^|~|>=|<=|>|<|=)\s+/g, '$1');
    const hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(text);
    const comparators = hyphen ? [`>=${hyphen[1]}`, `<=${hyphen[2]}`] : text.split(/\s+/).filter(Boolean);
    return comparators
      .flatMap(bounds)
      .every(([operator, limit]) => holds[operator](compare(actual, limit)));
  });
}

/** Whether a package entry's `os` or `cpu` (a name or a list) admits `value` ("linux", "x64"). */
function admits(field, value) {
  const list = typeof field === 'string' ? [field] : field;
  if (!Array.isArray(list) || list.length === 0) return true;
  const denied = list.filter((entry) => entry.startsWith('!')).map((entry) => entry.slice(1));
  const allowed = list.filter((entry) => !entry.startsWith('!'));
  return !denied.includes(value) && (allowed.length === 0 || allowed.includes(value));
}

/** The packages of `lock` installed on this platform whose range the running Node.js misses. */
function misses(lock, version, platform, arch) {
  return Object.entries(lock.packages ?? {})
    .filter(([, entry]) => entry.engines?.node && admits(entry.os, platform) && admits(entry.cpu, arch))
    .filter(([, entry]) => !satisfies(version, entry.engines.node))
    .map(([path, entry]) => ({ name: path.replace(/^.*node_modules\//, ''), range: entry.engines.node }));
}

module.exports = { satisfies, misses };

if (require.main === module) {
  const lockFile = process.argv[2];
  const missed = misses(JSON.parse(readFileSync(lockFile, 'utf8')), process.versions.node, process.platform, process.arch);
  for (const { name, range } of missed) console.log(`${name} needs Node.js ${range}`);
  process.exit(missed.length === 0 ? 0 : 1);
}
