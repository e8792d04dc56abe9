import { afterEach, describe, expect, it } from 'vitest';
import { declarationClass, insertPendingDeclarations } from './declarationClasses';

const sheetRules = () =>
  [...document.querySelectorAll<HTMLStyleElement>('style[data-declaration-classes]')].flatMap((element) =>
    [...(element.sheet?.cssRules ?? [])].map((rule) => rule.cssText.replace(/\s+/g, '')),
  );

describe('declarationClass', () => {
  afterEach(() => document.head.replaceChildren());

  it('gives one class per declaration, whose rule is written once, when the rules are put in', () => {
    const top = declarationClass('top', '12px');
    const width = declarationClass('width', 'calc(25% - 6px)');
    expect(declarationClass('top', '12px')).toBe(top);
    expect(
      new Set([top, width, declarationClass('top', '13px'), declarationClass('left', '12px')]).size,
    ).toBe(4);
    expect(sheetRules()).toEqual([]);

    insertPendingDeclarations();
    insertPendingDeclarations();
    const rules = sheetRules();
    expect(rules.filter((rule) => rule === `.${top}{top:12px;}`)).toHaveLength(1);
    expect(rules).toContain(`.${width}{width:calc(25%-6px);}`);

    const element = document.createElement('div');
    element.className = top;
    document.body.append(element);
    expect(getComputedStyle(element).top).toBe('12px');
    element.remove();
  });

  it('writes every rule again into a new sheet when its sheet has left the page', () => {
    const height = declarationClass('height', '40px');
    insertPendingDeclarations();
    document.head.replaceChildren();

    const opacity = declarationClass('opacity', '0.35');
    insertPendingDeclarations();
    expect(sheetRules()).toEqual(
      expect.arrayContaining([`.${height}{height:40px;}`, `.${opacity}{opacity:0.35;}`]),
    );

    // Nothing new and the sheet still there: nothing is written.
    const before = sheetRules().length;
    insertPendingDeclarations();
    expect(sheetRules()).toHaveLength(before);
  });
});
