// The longest title the backend keeps, and what the user is told when a paste goes past it.
import { useLengthLimit, type LengthLimit } from '../../shell/kit/useLengthLimit';

export const TITLE_MAX_LENGTH = 500;
export const TITLE_TOO_LONG_MESSAGE =
  'O título pode ter no máximo 500 caracteres: o texto colado foi cortado nesse limite.';

/** The props that keep a title field within the limit. */
export function useTitleLimit(): LengthLimit {
  return useLengthLimit(TITLE_MAX_LENGTH, TITLE_TOO_LONG_MESSAGE);
}
