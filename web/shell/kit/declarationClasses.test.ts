import { afterEach, describe, expect, it } from 'vitest';
import { declarationClass, declareClasses, insertPendingDeclarations } from './declarationClasses';

const sheets = () => [...document.querySelectorAll<HTMLStyleElement>('style[data-declaration-classes]')];
const sheetRules = () =>
  sheets().flatMap((element) =>
    [...(element.sheet?.cssRules ?? [])].map((rule) => rule.cssText.replace(/\s+/g, '')),
  );

function styledBy(name: string | undefined) {
  const element = document.createElement('div');
  element.className = name ?? '';
  document.body.append(element);
  const style = getComputedStyle(element);
  element.remove();
  return style;
}

describe('declarationClasses', () => {
  afterEach(() => document.head.replaceChildren());

  it('gives a class to each declared declaration only, written once in one sheet', () => {
    declareClasses([
      ['top', '12px'],
      ['width', 'calc(25% - 6px)'],
      ['top', '12px'],
    ]);
    const top = declarationClass('top', '12px');
    const width = declarationClass('width', 'calc(25% - 6px)');
    expect(top).toMatch(/^dcl-/);
    expect(width).not.toBe(top);
    expect(declarationClass('top', '13px')).toBeUndefined();
    expect(declarationClass('left', '12px')).toBeUndefined();

    insertPendingDeclarations();
    insertPendingDeclarations();
    expect(sheets()).toHaveLength(1);
    expect(sheetRules().filter((rule) => rule === `.${top}{top:12px;}`)).toHaveLength(1);
    expect(sheetRules()).toContain(`.${width}{width:calc(25%-6px);}`);
    expect(styledBy(top).top).toBe('12px');
  });

  it('adds later declarations to the sheet, and writes them all again when it left the page', () => {
    declareClasses([['height', '40px']]);
    insertPendingDeclarations();
    declareClasses([['opacity', '0.35']]);
    insertPendingDeclarations();
    const height = declarationClass('height', '40px');
    const opacity = declarationClass('opacity', '0.35');
    expect(styledBy(opacity).opacity).toBe('0.35');

    document.head.replaceChildren();
    insertPendingDeclarations();
    expect(sheets()).toHaveLength(1);
    expect(sheetRules()).toEqual(
      expect.arrayContaining([`.${height}{height:40px;}`, `.${opacity}{opacity:0.35;}`]),
    );
    expect(styledBy(height).height).toBe('40px');
  });
});
