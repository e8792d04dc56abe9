// Counts, per commit, the components of chosen kinds that rendered, the way React's developer
// tools tell a render from a skipped subtree. The page's HTML installs the hook React reports
// commits to before React loads; this module receives them.
interface Fiber {
  type: unknown;
  elementType: unknown;
  flags: number;
  child: Fiber | null;
  sibling: Fiber | null;
  alternate: Fiber | null;
}

const PERFORMED_WORK = 1;
const watched = new Map<unknown, string>();
const counts = new Map<string, number>();

function visit(fiber: Fiber | null): void {
  for (let node = fiber; node; node = node.sibling) {
    const kind = watched.get(node.elementType) ?? watched.get(node.type);
    const previous = node.alternate;
    if (kind && (previous === null || (node.flags & PERFORMED_WORK) !== 0)) {
      counts.set(kind, (counts.get(kind) ?? 0) + 1);
    }
    // A subtree React skipped keeps the child it had; only reconciled children are walked.
    if (previous === null || node.child !== previous.child) visit(node.child);
  }
}

(window as unknown as { __onReactCommit: (root: { current: Fiber }) => void }).__onReactCommit = (root) =>
  visit(root.current);

export const renderCounter = {
  watch(component: unknown, kind: string) {
    watched.set(component, kind);
  },
  reset() {
    counts.clear();
  },
  count(kind: string): number {
    return counts.get(kind) ?? 0;
  },
};
