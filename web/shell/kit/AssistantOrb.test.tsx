import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { AssistantOrb } from './AssistantOrb';

describe('AssistantOrb', () => {
  it('draws a hidden orb of the given size with its two layers', () => {
    const { container } = render(<AssistantOrb size={112} active className="mx-auto" />);
    const orb = container.firstElementChild as HTMLElement;
    expect(orb).toHaveAttribute('aria-hidden', 'true');
    expect(orb.className).toBe('mavi-orb mavi-orb-active mx-auto');
    expect(orb.style.width).toBe('112px');
    expect(orb.style.height).toBe('112px');
    expect([...orb.children].map((child) => child.className)).toEqual([
      'mavi-orb-plasma',
      'mavi-orb-highlight',
    ]);
  });

  it('is 40 px and calm by default', () => {
    const { container } = render(<AssistantOrb />);
    const orb = container.firstElementChild as HTMLElement;
    expect(orb.className).toBe('mavi-orb');
    expect(orb.style.width).toBe('40px');
  });
});
