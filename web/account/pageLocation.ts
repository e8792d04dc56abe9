// Where the page is and full-page loads, behind one object so tests can watch navigation.
export const pageLocation = {
  currentPath(): string {
    return window.location.pathname;
  },
  load(path: string): void {
    window.location.assign(path);
  },
};
