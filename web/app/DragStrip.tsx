/** The strip along the top edge by which the main window is moved (double press: maximise). */
export function DragStrip() {
  return <div className="fixed top-0 inset-x-0 h-7 z-10" data-velunta-drag-region="true" />;
}
