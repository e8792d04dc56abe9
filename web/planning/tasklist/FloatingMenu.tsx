// A row menu fixed to the window beside its button, so the scrolling panel cannot clip it; it
// follows the button when anything scrolls and opens upward when there is no room below.
import { useLayoutEffect, useState, type ReactNode, type RefObject } from 'react';
import { PLACEMENT_MARGIN, keepInside, opensUpward } from '../../shell/kit/placement';

interface FloatingMenuProps {
  anchor: RefObject<HTMLElement | null>;
  /** The menu's class, which the panel's close rule looks for. */
  menuClass: string;
  align: 'left' | 'right';
  /** Where it opens when both sides have room. */
  prefer?: 'below' | 'above';
  minWidth: number;
  maxHeight?: number;
  children: ReactNode;
}

interface Place {
  left: number;
  top: number;
}

export function FloatingMenu({
  anchor,
  menuClass,
  align,
  prefer = 'below',
  minWidth,
  maxHeight,
  children,
}: FloatingMenuProps) {
  const [menu, setMenu] = useState<HTMLDivElement | null>(null);
  const [place, setPlace] = useState<Place | null>(null);

  useLayoutEffect(() => {
    if (!menu) return undefined;
    const measure = () => {
      const box = anchor.current?.getBoundingClientRect();
      if (!box) return;
      const height = menu.offsetHeight;
      const width = Math.max(menu.offsetWidth, minWidth);
      const roomBelow = window.innerHeight - box.bottom - PLACEMENT_MARGIN;
      const roomAbove = box.top - PLACEMENT_MARGIN;
      const above = opensUpward(roomBelow, roomAbove, height, prefer);
      const left = align === 'left' ? box.left : box.right - width;
      setPlace({
        left: keepInside(left, width, window.innerWidth),
        top: above ? Math.max(PLACEMENT_MARGIN, box.top - height - 4) : box.bottom + 4,
      });
    };
    measure();
    window.addEventListener('scroll', measure, true);
    window.addEventListener('resize', measure);
    return () => {
      window.removeEventListener('scroll', measure, true);
      window.removeEventListener('resize', measure);
    };
  }, [menu, anchor, align, prefer, minWidth]);

  return (
    <div
      ref={setMenu}
      className={`${menuClass} fixed z-[150] overflow-y-auto rounded-lg border border-gray-700/60 bg-gray-900 p-1 shadow-xl`}
      style={{
        minWidth,
        maxHeight,
        left: place?.left ?? 0,
        top: place?.top ?? 0,
        visibility: place ? 'visible' : 'hidden',
      }}
    >
      {children}
    </div>
  );
}
