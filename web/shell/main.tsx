import { StrictMode, Suspense, lazy } from 'react';
import { createRoot } from 'react-dom/client';
import './theme/index.css';

// Loaded on demand so that its weight stays out of the first script.
const LazyPanel = lazy(() => import('./LazyPanel'));

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <Suspense fallback={null}>
        <LazyPanel />
      </Suspense>
    </StrictMode>,
  );
}
