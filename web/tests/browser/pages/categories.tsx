// The category chooser in a dropdown-sized panel, with the colour chip beside a name.
import { useState } from 'react';
import { CategoryColorChip, CategoryPicker } from '../../../planning/categories';
import { useCalendarData } from '../../../planning/data/CalendarDataProvider';
import { mountHarness } from './mountHarness';

function CategoriesPage() {
  const { categories } = useCalendarData();
  // The store fills after the page mounts: until a choice, the first category is the active one.
  const [picked, setActive] = useState<string | null>(null);
  const active = picked ?? categories[0]?.name ?? '';
  const chosen = categories.find((category) => category.name === active);
  return (
    <div className="flex gap-6 p-6 text-gray-200">
      <div
        data-testid="picker-panel"
        className="overflow-y-auto rounded-lg border border-gray-700/60 bg-gray-900 p-1"
        style={{ width: 240, maxHeight: 320 }}
      >
        <CategoryPicker activeName={active} onSelect={setActive} pendingNames={['Viagem']} />
      </div>
      <div className="flex items-center gap-2 self-start text-sm">
        <CategoryColorChip categoryId={chosen?.id} name={active} color={chosen?.color} align="left" />
        <span data-testid="chosen">{active}</span>
      </div>
    </div>
  );
}

mountHarness(() => <CategoriesPage />);
