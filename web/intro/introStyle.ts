// The presentation's look: the composition's size and pace, its one easing curve and its colours.
import { Easing } from 'remotion';

export const INTRO_FPS = 30;
export const INTRO_FRAMES = 150;
export const INTRO_WIDTH = 640;
export const INTRO_HEIGHT = 360;

export const introEasing = Easing.bezier(0.16, 1, 0.3, 1);

export const introTheme = {
  bg: '#0f1420',
  surface: '#161d2e',
  surfaceRaised: '#1d2538',
  line: '#232c42',
  text: '#e9ecf3',
  textMuted: '#7d8496',
  accent: '#8f7bd8',
  accentSoft: 'rgba(143,123,216,0.22)',
  chips: ['#8f7bd8', '#4f9ae0', '#e0709b'],
} as const;

export const displayFont = 'Marcellus, ui-serif, Georgia, serif';
export const sansFont = 'ui-sans-serif, system-ui, sans-serif';
