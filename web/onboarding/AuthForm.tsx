// The "auth" step: sign in with e-mail and password, create an account, or sign in with Google.
import axios from 'axios';
import { useState, type FormEvent } from 'react';
import { useAuth } from '../account/AuthProvider';
import { ErrorBox, GoogleMark, OrbBadge, SpinnerIcon } from '../shell/kit';
import { describeError } from '../shell/describeError';
import { openLink } from '../shell/kit/openLink';

type Mode = 'login' | 'signup';

const privacyUrl = import.meta.env.VITE_PRIVACY_URL;

export const CONSENT_MISSING_TEXT = 'Para criar sua conta, aceite a Política de Privacidade.';

interface AuthFormProps {
  onAuthenticated: () => void;
  onBack?: () => void;
}

const inputClass =
  'w-full rounded-xl border border-gray-700 bg-gray-800/50 px-4 py-2.5 text-sm text-white placeholder:text-gray-500 outline-none focus:border-[#8f7bd8] transition-colors';

function isUnauthorized(failure: unknown): boolean {
  return axios.isAxiosError(failure) && failure.response?.status === 401;
}

export function AuthForm({ onAuthenticated, onBack }: AuthFormProps) {
  const { login, register, loginWithGoogle } = useAuth();
  const [mode, setMode] = useState<Mode>('login');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [connecting, setConnecting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [consent, setConsent] = useState(false);

  const signup = mode === 'signup';
  const consentMissing = signup && !consent;
  const canSubmit =
    email.trim() !== '' &&
    password !== '' &&
    (!signup || confirmation !== '') &&
    !consentMissing &&
    !submitting;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmedEmail = email.trim();
    if (trimmedEmail === '' || password === '') return;
    setError(null);
    if (consentMissing) {
      setError(CONSENT_MISSING_TEXT);
      return;
    }
    if (signup && password.length < 6) {
      setError('A senha precisa ter pelo menos 6 caracteres.');
      return;
    }
    if (signup && confirmation !== password) {
      setError('As senhas não coincidem.');
      return;
    }
    setSubmitting(true);
    try {
      if (signup) await register(trimmedEmail.split('@')[0] ?? '', trimmedEmail, password);
      else await login(trimmedEmail, password);
      onAuthenticated();
    } catch (failure) {
      if (!signup && isUnauthorized(failure)) setError('E-mail ou senha incorretos.');
      else
        setError(
          describeError(
            failure,
            signup ? 'Falha no cadastro. Tente novamente.' : 'Falha no login. Verifique seu e-mail e senha.',
          ),
        );
    } finally {
      setSubmitting(false);
    }
  };

  const signInWithGoogle = async () => {
    setError(null);
    if (consentMissing) {
      setError(CONSENT_MISSING_TEXT);
      return;
    }
    setConnecting(true);
    try {
      await loginWithGoogle();
      onAuthenticated();
    } catch (failure) {
      setError(describeError(failure, 'Falha no login com Google'));
    } finally {
      setConnecting(false);
    }
  };

  const switchMode = () => {
    setMode(signup ? 'login' : 'signup');
    setConfirmation('');
    setConsent(false);
    setError(null);
  };

  const openPrivacyPolicy = () => {
    // The form neither waits for nor reports what the browser does with it.
    openLink(privacyUrl).catch(() => {});
  };

  return (
    <div className="flex flex-col items-center">
      <div className="relative flex items-center justify-center" style={{ width: 96, height: 96 }}>
        <div
          aria-hidden="true"
          className="absolute rounded-full"
          // A soft-edged gradient rather than a blur filter: WebKit cuts a blurred element's glow
          // off at a hard edge here.
          style={{
            width: 250,
            height: 250,
            background:
              'radial-gradient(circle closest-side, rgba(143, 123, 216, 0.25) 40%, rgba(143, 123, 216, 0) 100%)',
          }}
        />
        <div className="relative">
          <OrbBadge size={56} />
        </div>
      </div>
      <h1 className="mt-3 font-display text-[26px] leading-tight text-white">
        {signup ? 'Crie sua conta' : 'Bem-vindo(a)'}
      </h1>
      <p className="mt-1 text-sm text-gray-400">Velunta — sua agenda movida a foco.</p>

      <button
        type="button"
        onClick={() => void signInWithGoogle()}
        disabled={connecting || submitting}
        className="mt-6 w-full inline-flex items-center justify-center gap-3 rounded-full border border-gray-700 bg-gray-800/60 px-4 py-2.5 text-sm font-medium text-gray-100 hover:bg-gray-800 disabled:opacity-60 transition-colors"
      >
        {connecting ? <SpinnerIcon /> : <GoogleMark />}
        {connecting ? 'Conectando…' : 'Continuar com Google'}
      </button>

      <div className="my-5 flex w-full items-center gap-3 text-[11px] uppercase tracking-wider text-gray-500">
        <span className="h-px flex-1 bg-gray-700" />
        ou
        <span className="h-px flex-1 bg-gray-700" />
      </div>

      <form onSubmit={(event) => void submit(event)} className="flex w-full flex-col gap-3" noValidate>
        <input
          type="email"
          required
          autoComplete="email"
          placeholder="voce@exemplo.com"
          value={email}
          onChange={(event) => setEmail(event.target.value)}
          className={inputClass}
        />
        <input
          type="password"
          required
          autoComplete={signup ? 'new-password' : 'current-password'}
          placeholder="senha"
          value={password}
          onChange={(event) => setPassword(event.target.value)}
          className={inputClass}
        />
        {signup && (
          <>
            <input
              type="password"
              required
              autoComplete="new-password"
              placeholder="confirmar senha"
              value={confirmation}
              onChange={(event) => setConfirmation(event.target.value)}
              className={inputClass}
            />
            <label className="flex items-center gap-2 text-xs text-gray-400">
              <input
                type="checkbox"
                checked={consent}
                onChange={(event) => setConsent(event.target.checked)}
                className="h-4 w-4 accent-[#8f7bd8]"
              />
              <span>
                Li e aceito a{' '}
                <button
                  type="button"
                  onClick={(event) => {
                    // Inside the label: a press must not tick the box.
                    event.preventDefault();
                    openPrivacyPolicy();
                  }}
                  className="text-[#c9a8f5] underline underline-offset-2 hover:text-white"
                >
                  Política de Privacidade
                </button>
                .
              </span>
            </label>
          </>
        )}

        {/* Room for a message of two lines is kept while there is none, so that the form (centred
            on the screen) does not move when one shows. */}
        <div className="min-h-[3.65rem]">{error && <ErrorBox className="text-center">{error}</ErrorBox>}</div>

        <button
          type="submit"
          disabled={!canSubmit}
          className="mt-1 inline-flex items-center justify-center gap-2 rounded-full bg-white px-4 py-2.5 text-sm font-semibold text-gray-900 hover:bg-gray-100 disabled:opacity-40 transition-colors"
        >
          {submitting && <SpinnerIcon />}
          {submitting ? (signup ? 'Criando…' : 'Entrando…') : signup ? 'Criar conta' : 'Entrar'}
        </button>
      </form>

      <p className="mt-4 text-sm text-gray-400">
        {signup ? 'Já tem conta? ' : 'Novo aqui? '}
        <button type="button" onClick={switchMode} className="font-medium text-[#c9a8f5] hover:text-white">
          {signup ? 'Entrar' : 'Criar conta'}
        </button>
      </p>

      {onBack && (
        <button
          type="button"
          onClick={onBack}
          disabled={submitting || connecting}
          className="mt-4 text-sm text-gray-500 hover:text-gray-200 disabled:opacity-50"
        >
          ← Voltar
        </button>
      )}
    </div>
  );
}
