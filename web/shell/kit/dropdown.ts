// Class strings of the small dropdown menus (the task list's row menus).
export const dropdownPanelClass =
  'absolute bg-gray-900 border border-gray-700/60 rounded-lg shadow-xl z-50 p-1';
export const dropdownItemClass =
  'w-full flex items-center justify-between gap-2 px-2.5 py-1.5 rounded-md text-xs text-left transition-colors text-gray-300 hover:bg-gray-800 hover:text-gray-100';
export const dropdownDividerClass = 'h-px bg-gray-800 my-1';
