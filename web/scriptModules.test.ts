// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { loadedOnlyLazily, type ModuleGraph } from './scriptModules';

// A page whose entry mounts an app that loads one screen lazily.
const staticImports: [string, string][] = [
  ['entry', 'app'],
  ['app', 'shared'],
  ['app', 'cycleA'],
  ['cycleA', 'cycleB'],
  ['cycleB', 'cycleA'],
  ['app', 'alsoLazy'],
  ['screen', 'shared'],
  ['screen', 'screenPart'],
  ['screenPart', 'screen'],
  ['screenPart', 'library'],
  ['screenPart', 'cycleB'],
];
const dynamicImports: [string, string][] = [
  ['app', 'screen'],
  ['app', 'alsoLazy'],
];

const graph: ModuleGraph = {
  getModuleInfo: (id) => ({
    isEntry: id === 'entry',
    importers: staticImports.filter(([, to]) => to === id).map(([from]) => from),
    dynamicImporters: dynamicImports.filter(([, to]) => to === id).map(([from]) => from),
  }),
};

describe('loadedOnlyLazily', () => {
  it.each([
    ['entry', false],
    ['app', false],
    ['shared', false], // the screen uses it too, but the page needs it first
    ['cycleB', false], // in an import cycle that the page reaches
    ['alsoLazy', false], // imported lazily, and also statically by the page
    ['screen', true],
    ['screenPart', true], // in an import cycle with the screen
    ['library', true],
    ['bundlerRuntime', false], // imported by nothing
  ])('%s: %s', (id, lazy) => {
    expect(loadedOnlyLazily(id, graph)).toBe(lazy);
  });
});
