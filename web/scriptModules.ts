// Which of the build's two script modules a source module belongs to (see vite.config.ts).

export interface ModuleGraph {
  getModuleInfo(id: string): { isEntry: boolean; importers: string[]; dynamicImporters: string[] } | null;
}

// Whether a module is loaded only through a dynamic import: no chain of static imports leads to
// it from an entry, and one leads to it from a module that is imported dynamically. (A module
// that nothing imports, such as the bundler's runtime, is not.)
export function loadedOnlyLazily(id: string, graph: ModuleGraph): boolean {
  const seen = new Set([id]);
  const pending = [id];
  let lazy = false;
  for (let next = pending.pop(); next !== undefined; next = pending.pop()) {
    const info = graph.getModuleInfo(next);
    if (!info) continue;
    if (info.isEntry) return false;
    if (info.dynamicImporters.length > 0) lazy = true;
    for (const importer of info.importers) {
      if (!seen.has(importer)) {
        seen.add(importer);
        pending.push(importer);
      }
    }
  }
  return lazy;
}
