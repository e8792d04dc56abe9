export default function LazyPanel() {
  return <main data-testid="app-root" />;
}
