// A press anywhere in the page closes the task list's open menus, unless it lands in one of them
// or on a button that opens one.
export const MENU_CLASSES = [
  'estimate-dropdown',
  'group-dropdown',
  'manual-group-dropdown',
  'schedule-dropdown',
];

export const MENU_BUTTON_ATTRIBUTES = [
  'data-estimate-button',
  'data-edit-estimate',
  'data-group-button',
  'data-manual-group-button',
  'data-schedule-button',
];

const insideSelector = [
  ...MENU_CLASSES.map((name) => `.${name}`),
  ...MENU_BUTTON_ATTRIBUTES.map((name) => `[${name}]`),
].join(',');

export function isInsideTaskListMenu(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(insideSelector) !== null;
}

const durationSelector = '.estimate-dropdown,[data-estimate-button]';
const categorySelector = '.manual-group-dropdown,[data-manual-group-button]';

/** Where the add form's field may send the focus without that counting as leaving the form. */
export function isAddFormMenuTarget(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(`${durationSelector},${categorySelector}`) !== null;
}
