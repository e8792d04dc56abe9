// The focus window is transparent around its card: the page's own backgrounds give way while
// the page is shown.
import { useEffect } from 'react';

export function useTransparentPage(): void {
  useEffect(() => {
    const root = document.getElementById('root');
    document.body.style.background = 'transparent';
    if (root) root.style.background = 'transparent';
    return () => {
      document.body.style.background = '';
      if (root) root.style.background = '';
    };
  }, []);
}
