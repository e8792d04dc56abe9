import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppProviders } from './AppProviders';
import { bridge } from '../shell/bridge';
import '../shell/theme/index.css';

// The theme spares a page drawn on the CPU alone the frames of its endless decorations.
document.documentElement.dataset.drawing = bridge.drawsOnCpu() ? 'cpu' : 'engine';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <AppProviders />
    </StrictMode>,
  );
}
