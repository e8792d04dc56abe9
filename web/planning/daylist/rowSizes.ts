// Text and icon sizes of the list: larger with one visible day.
export type ListSize = 'sm' | 'md';

export const rowSizes = {
  sm: { title: 'text-sm', meta: 'text-xs', icon: 'h-3.5 w-3.5', button: 'h-5 w-5', play: 'h-2.5 w-2.5' },
  md: { title: 'text-base', meta: 'text-sm', icon: 'h-4 w-4', button: 'h-6 w-6', play: 'h-3 w-3' },
} as const;

export const ACCENT = '#c9a8f5';
