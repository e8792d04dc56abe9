import { AxiosError, AxiosHeaders } from 'axios';
import { describe, expect, it } from 'vitest';
import { z } from 'zod';
import { describeError, failureText, reasonOrFallback } from './describeError';

function httpFailure(data: unknown, status = 400): AxiosError {
  const config = { headers: new AxiosHeaders() };
  return new AxiosError(`Request failed with status code ${status}`, 'ERR_BAD_REQUEST', config, null, {
    status,
    statusText: '',
    data,
    headers: {},
    config,
  });
}

const zodFailure = (() => {
  const parsed = z.object({ email: z.string().email('Invalid email format') }).safeParse({ email: 'x' });
  return parsed.success ? null : parsed.error;
})();

const cases: Array<[string, unknown, string]> = [
  ['a validation error: its first issue', zodFailure, 'Invalid email format'],
  [
    '"message" as text',
    httpFailure({ message: 'Este e-mail já está cadastrado.' }),
    'Este e-mail já está cadastrado.',
  ],
  ['"message" a list of texts', httpFailure({ message: ['primeiro', 'segundo'] }), 'primeiro'],
  ['"message" a list of {message}', httpFailure({ message: [{ message: 'do objeto' }] }), 'do objeto'],
  ['"error" when "message" is absent', httpFailure({ error: 'Erro do servidor' }), 'Erro do servidor'],
  ['"error" when "message" is null', httpFailure({ message: null, error: 'Erro' }), 'Erro'],
  ['kept as written, spaces too', httpFailure({ message: '  Com espaços ' }), '  Com espaços '],
  [
    'a blank "message": the failure\'s own message',
    httpFailure({ message: '   ' }, 500),
    'Request failed with status code 500',
  ],
  ['a body without either: own message', httpFailure('<html>', 502), 'Request failed with status code 502'],
  ['an own message, trimmed', new Error('  Falhou  '), 'Falhou'],
  ['an own message that is JSON text', new Error('{"message":"x"}'), 'o texto de reserva'],
  ['an own message that is a JSON list', new Error('[{"code":"x"}]'), 'o texto de reserva'],
  ['a blank own message', new Error('  '), 'o texto de reserva'],
  ['no error at all', undefined, 'o texto de reserva'],
  ['a bare text thrown', 'texto', 'o texto de reserva'],
];

describe('describeError', () => {
  it.each(cases)('%s', (_, failure, expected) => {
    expect(describeError(failure, 'o texto de reserva')).toBe(expected);
  });

  it('a validation error without issues gives the fallback', () => {
    expect(describeError(new z.ZodError([]), 'reserva')).toBe('reserva');
  });

  it('falls back to the general text when no fallback is given', () => {
    expect(describeError(null)).toBe('Algo deu errado. Tente novamente.');
  });
});

describe('reasonOrFallback', () => {
  it.each<[string, unknown, string]>([
    [
      "the backend's reason",
      httpFailure({ message: 'O nome pode ter no máximo 200 caracteres.' }),
      'O nome pode ter no máximo 200 caracteres.',
    ],
    ["a status without a reason: not the HTTP library's English", httpFailure('', 400), 'o texto da tela'],
    ['a validation report: not its raw JSON', zodFailure, 'o texto da tela'],
    ["a service's fixed English error", new Error('Failed to update user'), 'o texto da tela'],
    ['no answer at all', new Error('Network Error'), 'o texto da tela'],
  ])('%s', (_, failure, expected) => {
    expect(reasonOrFallback(failure, 'o texto da tela')).toBe(expected);
  });
});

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
