// A category's colour dot; for a saved category it opens a popover of swatches to recolour it.
import { useRef, useState } from 'react';
import { keepInside } from '../../shell/kit/placement';
import { useCalendarCategories } from '../data/CalendarDataProvider';
import { isTempId } from '../data/tempIds';
import { ColorSwatches } from './ColorSwatches';
import { categoryAccentClass, type CategoryColorKey } from './palette';
import { pressKeepsFocus } from './pressKeepsFocus';
import { useCategoryActions } from './useCategoryActions';

export interface CategoryColorChipProps {
  categoryId?: string | null;
  name: string;
  color?: string | null;
  /** Without it a chosen colour is sent with `commitColor`. */
  onPickColor?: (key: CategoryColorKey) => void;
  size?: 'sm' | 'md';
  align?: 'left' | 'right';
}

const POPOVER_WIDTH = 168;
const dotSizes = { sm: 'h-2 w-2', md: 'h-2.5 w-2.5' } as const;

export function CategoryColorChip({
  categoryId,
  name,
  color,
  onPickColor,
  size = 'sm',
  align = 'left',
}: CategoryColorChipProps) {
  const categories = useCalendarCategories();
  const { commitColor } = useCategoryActions();
  const button = useRef<HTMLButtonElement>(null);
  const [anchor, setAnchor] = useState<{ left: number; top: number } | null>(null);

  const stored = categoryId ? categories.find((category) => category.id === categoryId) : undefined;
  const effectiveColor = stored ? (stored.color ?? null) : (color ?? null);
  const dot = `${dotSizes[size]} shrink-0 rounded-full ${categoryAccentClass(categoryId, stored?.name ?? name, effectiveColor)}`;

  if (!categoryId || isTempId(categoryId)) return <span aria-hidden="true" className={dot} />;

  const toggle = () => {
    if (anchor) {
      setAnchor(null);
      return;
    }
    const box = button.current?.getBoundingClientRect();
    if (!box) return;
    // Fixed to the window, so a scrolling menu around the chip cannot clip it, and kept inside it.
    const left = align === 'right' ? box.right - POPOVER_WIDTH : box.left;
    setAnchor({ left: keepInside(left, POPOVER_WIDTH, window.innerWidth, 4), top: box.bottom + 4 });
  };

  const pick = (key: CategoryColorKey) => {
    setAnchor(null);
    if (onPickColor) onPickColor(key);
    else void commitColor(categoryId, key);
  };

  return (
    <span {...pressKeepsFocus} className="relative inline-flex shrink-0">
      <button
        ref={button}
        type="button"
        title="Mudar cor da categoria"
        aria-label="Mudar cor da categoria"
        onClick={toggle}
        className="-m-1.5 inline-flex items-center justify-center rounded-full p-1.5 hover:bg-white/10"
      >
        <span className={dot} />
      </button>
      {anchor && (
        <>
          <div className="fixed inset-0 z-[200]" onClick={() => setAnchor(null)} />
          <div
            role="dialog"
            aria-label="Cores da categoria"
            className="fixed z-[201] rounded-lg border border-gray-700 bg-gray-900 p-2 shadow-xl"
            style={{ left: anchor.left, top: anchor.top, width: POPOVER_WIDTH }}
          >
            <ColorSwatches selected={effectiveColor} onPick={pick} layout="wrap" />
          </div>
        </>
      )}
    </span>
  );
}
