import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ToastProvider } from '../toast';
import { useLengthLimit } from './useLengthLimit';

function Field({ initial }: { initial: string }) {
  const limit = useLengthLimit(10, 'No máximo 10 caracteres.');
  return <input aria-label="Título" defaultValue={initial} {...limit} />;
}

function paste(text: string, selection: [number, number]) {
  const field = screen.getByLabelText<HTMLInputElement>('Título');
  field.setSelectionRange(...selection);
  fireEvent.paste(field, { clipboardData: { getData: () => text } });
  return field;
}

describe('useLengthLimit', () => {
  it.each([
    ['fits', 'abcd', [6, 6], false],
    ['fills the field exactly', 'abcd', [2, 2], false],
    ['goes past the limit', 'abcdefghijk', [0, 0], true],
    ['replaces a selection and fits', 'abcdefgh', [0, 6], false],
  ] as const)('says why when a paste %s', (_name, text, selection, told) => {
    render(
      <ToastProvider>
        <Field initial="123456" />
      </ToastProvider>,
    );
    const field = paste(text, [selection[0], selection[1]]);
    expect(field.maxLength).toBe(10);
    expect(screen.queryByText('No máximo 10 caracteres.') !== null).toBe(told);
  });
});
