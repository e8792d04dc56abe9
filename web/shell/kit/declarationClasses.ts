// Single declarations written as classes of a style sheet made at run time, for elements drawn by
// the thousand. WebKit resolves the style of an element with an inline style far more slowly than
// one styled by classes alone: a busy week's blocks took twice as long to lay out with their
// places written inline.

const SHEET_ATTRIBUTE = 'data-declaration-classes';

/** Every declaration met, by its text, and the class that holds it. */
const classes = new Map<string, string>();
/** Rules of classes not yet in the sheet. */
let pending: string[] = [];
let sheetElement: HTMLStyleElement | null = null;

/**
 * The class that sets `property` to `value`; the same class for the same declaration for the
 * life of the page. Its rule goes into the sheet on `insertPendingDeclarations`. The values are
 * the caller's own numbers and lengths, never text a user typed.
 */
export function declarationClass(property: string, value: string): string {
  const declaration = `${property}:${value}`;
  let name = classes.get(declaration);
  if (name === undefined) {
    name = `dcl-${classes.size.toString(36)}`;
    classes.set(declaration, name);
    pending.push(`.${name}{${declaration}}`);
  }
  return name;
}

function sheet(): CSSStyleSheet | null {
  if (sheetElement?.isConnected && sheetElement.sheet) return sheetElement.sheet;
  // A sheet taken out of the document takes every rule with it: the new one gets them all again.
  sheetElement = document.createElement('style');
  sheetElement.setAttribute(SHEET_ATTRIBUTE, '');
  document.head.append(sheetElement);
  pending = [...classes].map(([declaration, name]) => `.${name}{${declaration}}`);
  return sheetElement.sheet;
}

/** Puts the rules of the classes handed out since the last call into the page's sheet. */
export function insertPendingDeclarations(): void {
  if (pending.length === 0 && (!sheetElement || sheetElement.isConnected)) return;
  const target = sheet();
  if (!target) return;
  for (const rule of pending) target.insertRule(rule, target.cssRules.length);
  pending = [];
}
