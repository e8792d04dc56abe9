import { describe, expect, it } from 'vitest';
import { failureText } from './failureText';

describe('failureText', () => {
  it.each([
    ['an Error with a message', new Error('Sem rede'), 'Sem rede'],
    ['an Error without one', new Error(''), 'fallback'],
    ['a text rejected as is', 'Could not resolve host', 'Could not resolve host'],
    ['a blank text', '  ', 'fallback'],
    ['a plain object with a message', { message: 'Falhou' }, 'Falhou'],
    ['a message that is not a text', { message: 42 }, 'fallback'],
    ['nothing', undefined, 'fallback'],
    ['null', null, 'fallback'],
  ])('%s', (_case, error, expected) => {
    expect(failureText(error, 'fallback')).toBe(expected);
  });
});
