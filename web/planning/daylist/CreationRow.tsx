// The row a new task is typed into: its name, its length and its category. Enter creates it and
// keeps the row open for the next one.
import { useRef, useState, type KeyboardEvent } from 'react';
import { ChevronDownIcon, CloseIcon } from '../../shell/kit';
import { CategoryPicker } from '../categories';
import { categoryAccentClass } from '../categories/palette';
import { useCalendarCategories } from '../data/CalendarDataProvider';
import { findCategoryByName } from '../categories';
import { useTitleLimit } from '../data/titleLimit';
import { DurationMenuItems } from '../../shell/kit/DurationMenu';
import { durationLabel } from '../../shell/kit/duration';
import { ListMenu } from './ListMenu';
import { initialPlacement, type MenuPlacement } from './placeMenu';
import { rowSizes, type ListSize } from './rowSizes';
import type { CreationActions, TypedTask } from './useCreation';

export const CATEGORY_MENU_LIMIT = 240;
export const DURATION_MENU_LIMIT = 200;

export interface CreationRowProps {
  typed: TypedTask;
  actions: CreationActions;
  size: ListSize;
  placeMenu: (anchor: HTMLElement, limit: number) => MenuPlacement;
}

// Pressing the row's buttons leaves the caret in the name field.
const keepFocus = (event: { preventDefault: () => void }) => event.preventDefault();

export function CreationRow({ typed, actions, size, placeMenu }: CreationRowProps) {
  const categories = useCalendarCategories();
  const look = rowSizes[size];
  const durationButton = useRef<HTMLButtonElement>(null);
  const categoryButton = useRef<HTMLButtonElement>(null);
  const [durationPlacement, setDurationPlacement] = useState(() => initialPlacement(DURATION_MENU_LIMIT));
  const [categoryPlacement, setCategoryPlacement] = useState(() => initialPlacement(CATEGORY_MENU_LIMIT));
  const category = findCategoryByName(categories, typed.category);
  const titleLimit = useTitleLimit();

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      actions.submit();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      actions.cancel();
    }
  };

  return (
    <div data-testid="creation-row" className="px-2 py-2">
      <div className="flex items-center gap-2">
        <input
          autoFocus
          aria-label="Nome da nova tarefa"
          placeholder="Nome da nova tarefa..."
          {...titleLimit}
          value={typed.name}
          onChange={(event) => actions.setName(event.target.value)}
          onKeyDown={onKeyDown}
          onBlur={actions.blur}
          className={`min-w-0 flex-1 bg-transparent ${look.title} text-gray-100 placeholder-gray-500 outline-none`}
        />
        <button
          type="button"
          title="Cancelar"
          aria-label="Cancelar"
          onMouseDown={keepFocus}
          onClick={actions.cancel}
          className="rounded p-0.5 text-gray-500 hover:bg-white/10 hover:text-gray-200"
        >
          <CloseIcon className={look.icon} />
        </button>
      </div>
      <div className={`mt-1 flex items-center gap-1.5 ${look.meta} text-gray-400`}>
        <span className="relative">
          <button
            ref={durationButton}
            type="button"
            title="Duração"
            onMouseDown={keepFocus}
            onClick={() => {
              if (!typed.durationMenuOpen && durationButton.current) {
                setDurationPlacement(placeMenu(durationButton.current, DURATION_MENU_LIMIT));
              }
              actions.toggleDurationMenu();
            }}
            className="flex items-center gap-0.5 rounded px-1 hover:bg-white/10 hover:text-gray-200"
          >
            {durationLabel(typed.type, typed.estimate)}
            <ChevronDownIcon className="h-3 w-3" />
          </button>
          {typed.durationMenuOpen && (
            <ListMenu
              label="Duração"
              placement={durationPlacement}
              minWidth={100}
              onClose={actions.closeMenus}
            >
              <DurationMenuItems
                look="menu"
                current={typed.type === 'quick' ? 'quick' : typed.estimate}
                onChoose={actions.chooseDuration}
              />
            </ListMenu>
          )}
        </span>
        <span aria-hidden="true">·</span>
        <span className="relative">
          <button
            ref={categoryButton}
            type="button"
            title="Categoria"
            onMouseDown={keepFocus}
            onClick={() => {
              if (!typed.categoryMenuOpen && categoryButton.current) {
                setCategoryPlacement(placeMenu(categoryButton.current, CATEGORY_MENU_LIMIT));
              }
              actions.toggleCategoryMenu();
            }}
            className="flex items-center gap-1 rounded px-1 hover:bg-white/10 hover:text-gray-200"
          >
            <span
              aria-hidden="true"
              className={`h-2 w-2 shrink-0 rounded-full ${categoryAccentClass(category?.id, typed.category, category?.color)}`}
            />
            <span className="max-w-[100px] truncate">{typed.category}</span>
            <ChevronDownIcon className="h-3 w-3" />
          </button>
          {typed.categoryMenuOpen && (
            <ListMenu
              label="Categorias"
              placement={categoryPlacement}
              minWidth={180}
              onClose={actions.closeMenus}
            >
              <CategoryPicker
                activeName={typed.category}
                size={size}
                scopePrefix="daylist-create"
                onSelect={actions.chooseCategory}
              />
            </ListMenu>
          )}
        </span>
      </div>
    </div>
  );
}
