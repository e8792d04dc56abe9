export { Modal } from './Modal';
export type { ModalSize } from './Modal';
export { OrbBadge } from './OrbBadge';
export { TimePicker, chooseListPlacement } from './TimePicker';
export { WeekdayPicker } from './WeekdayPicker';
export * from './weekdays';
export { defaultEventTypes } from './defaultEventTypes';
export type { EventType } from './defaultEventTypes';
export { dropdownDividerClass, dropdownItemClass, dropdownPanelClass } from './dropdown';
