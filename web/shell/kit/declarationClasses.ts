// Single declarations written as classes of one style sheet made at run time, for elements drawn
// by the thousand. WebKit resolves the style of an element with an inline style far more slowly
// than one styled by classes alone: a busy week's blocks took twice as long to lay out with their
// places written inline. A change to a style sheet costs a new style for the whole page, so the
// classes are declared once, all together, and a declaration never declared has no class.

const SHEET_ATTRIBUTE = 'data-declaration-classes';

/** Every declared declaration, by its text, and the class that holds it. */
const classes = new Map<string, string>();
/** Rules of classes not yet in the sheet. */
let pending: string[] = [];
let sheetElement: HTMLStyleElement | null = null;

const declarationText = (property: string, value: string) => `${property}:${value}`;
const ruleText = (declaration: string, name: string) => `.${name}{${declaration}}`;

/**
 * Gives each declaration a class, for the life of the page; their rules go into the sheet on
 * `insertPendingDeclarations`. The values are the caller's own numbers and lengths, never text a
 * user typed.
 */
export function declareClasses(declarations: Iterable<readonly [property: string, value: string]>): void {
  for (const [property, value] of declarations) {
    const declaration = declarationText(property, value);
    if (classes.has(declaration)) continue;
    const name = `dcl-${classes.size.toString(36)}`;
    classes.set(declaration, name);
    pending.push(ruleText(declaration, name));
  }
}

/** The class that sets `property` to `value`, when that declaration was declared. */
export function declarationClass(property: string, value: string): string | undefined {
  return classes.get(declarationText(property, value));
}

/** Puts the rules of the classes declared since the last call into the page's sheet. */
export function insertPendingDeclarations(): void {
  if (sheetElement?.isConnected && sheetElement.sheet) {
    const sheet = sheetElement.sheet;
    for (const rule of pending) sheet.insertRule(rule, sheet.cssRules.length);
  } else if (classes.size > 0) {
    // First, or the sheet was taken out of the page with every rule in it: one text for them all,
    // read in one go.
    sheetElement = document.createElement('style');
    sheetElement.setAttribute(SHEET_ATTRIBUTE, '');
    sheetElement.textContent = [...classes]
      .map(([declaration, name]) => ruleText(declaration, name))
      .join('\n');
    document.head.append(sheetElement);
  }
  pending = [];
}
