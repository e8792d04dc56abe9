import MockAdapter from 'axios-mock-adapter';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { apiClient, setAccessToken } from '../account/apiClient';
import { AuthProvider } from '../account/AuthProvider';
import { sessionUser } from '../account/testing/fixtures';
import { setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { AuthForm, CONSENT_MISSING_TEXT } from './AuthForm';
import { tearDownShellTest } from '../shell/testing/shellTeardown';

let shell: FakeShell;
let backend: MockAdapter;
let onAuthenticated: Mock<() => void>;

const login = { access_token: 'tok', refresh_token: 'ref', user: sessionUser };
const registered = {
  ...sessionUser,
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
};

beforeEach(() => {
  shell = createFakeShell();
  shell.answer('get_auth_data', null);
  shell.answer('store_auth_data', null);
  shell.answer('open_url', null);
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken(null);
  onAuthenticated = vi.fn<() => void>();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  render(
    <AuthProvider>
      <AuthForm onAuthenticated={onAuthenticated} onBack={() => {}} />
    </AuthProvider>,
  );
});

afterEach(() => tearDownShellTest(backend));

const field = (placeholder: string) => screen.getByPlaceholderText(placeholder) as HTMLInputElement;
const type = (placeholder: string, value: string) =>
  fireEvent.change(field(placeholder), { target: { value } });
const press = (name: string) => fireEvent.click(screen.getByRole('button', { name }));
const form = () => field('senha').closest('form') as HTMLFormElement;
const submitButton = () => form().querySelector('button[type=submit]') as HTMLButtonElement;
const consentBox = () => screen.queryByRole('checkbox') as HTMLInputElement | null;
const sent = () =>
  backend.history.post.map((request) => [request.url, JSON.parse(String(request.data)) as unknown]);
const toSignup = () => fireEvent.click(screen.getByText('Criar conta', { selector: 'p button' }));

function fill(email: string, password: string, confirmation?: string) {
  type('voce@exemplo.com', email);
  type('senha', password);
  if (confirmation !== undefined) type('confirmar senha', confirmation);
}

describe('signing up', () => {
  it.each([
    [
      'consent is checked before the password',
      { consent: false, password: '12345', confirmation: 'outra' },
      CONSENT_MISSING_TEXT,
    ],
    [
      'a short password is told before a differing confirmation',
      { consent: true, password: '12345', confirmation: 'outra' },
      'A senha precisa ter pelo menos 6 caracteres.',
    ],
    [
      'a differing confirmation',
      { consent: true, password: '123456', confirmation: '1234567' },
      'As senhas não coincidem.',
    ],
  ])('%s', async (_, { consent, password, confirmation }, message) => {
    toSignup();
    fill('ana@example.com', password, confirmation);
    if (consent) fireEvent.click(consentBox()!);
    fireEvent.submit(form());
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
    expect(backend.history.post).toEqual([]);
  });

  it('without consent the button is off; a blank address or password does nothing at all', () => {
    toSignup();
    fill('ana@example.com', 'segredo', 'segredo');
    expect(submitButton()).toBeDisabled();
    fireEvent.click(consentBox()!);
    expect(submitButton()).toBeEnabled();
    type('voce@exemplo.com', '   ');
    expect(submitButton()).toBeDisabled();
    fireEvent.submit(form());
    expect(screen.queryByRole('alert')).toBeNull();
    expect(backend.history.post).toEqual([]);
  });

  it('registers under the part of the address before its first at sign, then signs in', async () => {
    backend.onPost('/user').reply(201, registered).onPost('/user/login').reply(200, login);
    toSignup();
    fill('  ana.souza@example.com ', 'segredo', 'segredo');
    fireEvent.click(consentBox()!);
    press('Criar conta');
    expect(screen.getByRole('button', { name: 'Criando…' })).toBeDisabled();
    await waitFor(() => expect(onAuthenticated).toHaveBeenCalledTimes(1));
    const credentials = { email: 'ana.souza@example.com', password: 'segredo' };
    expect(sent()).toEqual([
      ['/user', { name: 'ana.souza', ...credentials }],
      ['/user/login', credentials],
    ]);
  });

  it('a refusal with a message in the answer shows it as sent and keeps the fields', async () => {
    backend.onPost('/user').reply(409, { message: 'Este e-mail já está cadastrado.' });
    toSignup();
    fill('ana@example.com', 'segredo', 'segredo');
    fireEvent.click(consentBox()!);
    press('Criar conta');
    expect(await screen.findByRole('alert')).toHaveTextContent(/^Este e-mail já está cadastrado\.$/);
    expect(field('voce@exemplo.com').value).toBe('ana@example.com');
    expect(field('confirmar senha').value).toBe('segredo');
    expect(submitButton()).toBeEnabled();
    expect(onAuthenticated).not.toHaveBeenCalled();
  });

  it('switching to sign-in and back keeps the address and password, not the confirmation or the consent', async () => {
    toSignup();
    fill('ana@example.com', '123', 'abc');
    fireEvent.click(consentBox()!);
    fireEvent.submit(form());
    await screen.findByRole('alert');
    fireEvent.click(screen.getByText('Entrar', { selector: 'p button' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(consentBox()).toBeNull();
    toSignup();
    expect(consentBox()!.checked).toBe(false);
    expect(field('confirmar senha').value).toBe('');
    expect(field('voce@exemplo.com').value).toBe('ana@example.com');
    expect(field('senha').value).toBe('123');
  });

  it('the privacy link opens the policy without ticking the box or sending the form', () => {
    toSignup();
    fill('ana@example.com', 'segredo', 'segredo');
    press('Política de Privacidade');
    expect(consentBox()!.checked).toBe(false);
    expect(shell.callsOf('open_url').map((call) => new URL(String(call.args.url)).pathname)).toEqual([
      '/privacidade',
    ]);
    expect(new URL(String(shell.callsOf('open_url')[0]?.args.url)).protocol).toBe('https:');
    expect(backend.history.post).toEqual([]);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('signing in', () => {
  it.each([
    [
      'a wrong password',
      () => backend.onPost('/user/login').reply(401, { message: 'Unauthorized' }),
      'ana@example.com',
      'E-mail ou senha incorretos.',
    ],
    [
      'a server message',
      () => backend.onPost('/user/login').reply(429, { message: ['Muitas tentativas.'] }),
      'ana@example.com',
      'Muitas tentativas.',
    ],
    ['an address the sign-in service refuses', () => {}, 'nao-e-um-email', 'Invalid email format'],
    [
      'a failure without words',
      () => backend.onPost('/user/login').reply(500, { message: '   ' }),
      'ana@example.com',
      'Request failed with status code 500',
    ],
  ])('%s is told in the error box', async (_, script, email, message) => {
    script();
    fill(email, 'segredo');
    press('Entrar');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      new RegExp(`^${message.replace(/[.]/g, '\\.')}$`),
    );
    expect(submitButton()).toBeEnabled();
    expect(onAuthenticated).not.toHaveBeenCalled();
  });

  it('signs in with the trimmed address', async () => {
    backend.onPost('/user/login').reply(200, login);
    fill(' ana@example.com ', 'segredo');
    fireEvent.submit(form());
    await waitFor(() => expect(onAuthenticated).toHaveBeenCalledTimes(1));
    expect(sent()).toEqual([['/user/login', { email: 'ana@example.com', password: 'segredo' }]]);
  });
});

describe('Google', () => {
  it('creating an account asks for consent first, and opens nothing without it', () => {
    toSignup();
    press('Continuar com Google');
    expect(screen.getByRole('alert')).toHaveTextContent(CONSENT_MISSING_TEXT);
    expect(backend.history.post).toEqual([]);
    expect(shell.callsOf('open_url')).toEqual([]);
  });

  it('signing in needs no consent: the consent page opens while both buttons wait', async () => {
    const authUrl = 'https://contas.example.com/consent?state=s1';
    backend.onPost('/user/auth/google/init').reply(200, { authUrl, state: 's1' });
    backend.onGet('/user/auth/google/poll/s1').reply(404, {});
    press('Continuar com Google');
    await waitFor(() => expect(shell.callsOf('open_url').map((call) => call.args.url)).toEqual([authUrl]));
    expect(screen.getByRole('button', { name: 'Conectando…' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '← Voltar' })).toBeDisabled();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it("a refusal reads in the backend's words", async () => {
    backend
      .onPost('/user/auth/google/init')
      .reply(200, { authUrl: 'https://contas.example.com/c', state: 's2' });
    backend.onGet('/user/auth/google/poll/s2').reply(403, { message: 'O acesso à conta Google foi negado.' });
    press('Continuar com Google');
    expect(await screen.findByRole('alert', {}, { timeout: 8000 })).toHaveTextContent(
      /^O acesso à conta Google foi negado\.$/,
    );
    expect(screen.getByRole('button', { name: 'Continuar com Google' })).toBeEnabled();
  }, 10_000);

  it('a failed start shows its message and leaves both buttons on', async () => {
    backend.onPost('/user/auth/google/init').reply(503);
    press('Continuar com Google');
    expect(await screen.findByRole('alert')).toHaveTextContent('Request failed with status code 503');
    expect(screen.getByRole('button', { name: 'Continuar com Google' })).toBeEnabled();
    fill('ana@example.com', 'segredo');
    expect(submitButton()).toBeEnabled();
    expect(onAuthenticated).not.toHaveBeenCalled();
  });
});
