// One round swatch per palette key, in the palette's order; the chosen one is ringed in white.
import { categoryColorKeys, paletteForKey, type CategoryColorKey } from './palette';

interface ColorSwatchesProps {
  selected: string | null | undefined;
  onPick: (key: CategoryColorKey) => void;
  /** "grid": five columns filling the editor; "wrap": 20 px swatches 8 px apart (popovers). */
  layout: 'grid' | 'wrap';
}

export function ColorSwatches({ selected, onPick, layout }: ColorSwatchesProps) {
  return (
    <div className={layout === 'grid' ? 'grid grid-cols-5 gap-1.5' : 'flex flex-wrap gap-2'}>
      {categoryColorKeys.map((key) => (
        <button
          key={key}
          type="button"
          title={key}
          aria-label={`Cor ${key}`}
          aria-pressed={selected === key}
          onClick={() => onPick(key)}
          className={`${layout === 'grid' ? 'h-5 w-5 justify-self-center' : 'h-5 w-5'} rounded-full ${
            paletteForKey(key).accent
          } transition-transform hover:scale-110 ${selected === key ? 'ring-2 ring-inset ring-white' : ''}`}
        />
      ))}
    </div>
  );
}
