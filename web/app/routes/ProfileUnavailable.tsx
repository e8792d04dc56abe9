import { useState } from 'react';
import { useAuth } from '../../account/AuthProvider';
import { useUser } from '../../account/UserProvider';

const buttonClass =
  'rounded-lg px-4 py-2 text-sm font-medium transition-colors disabled:cursor-default disabled:opacity-60';

/**
 * Signed in, but the profile cannot be loaded: the window says so instead of staying dark, and
 * offers to try at once or to sign out. While the server cannot be reached the provider keeps
 * trying by itself; a server that knows no such account is told apart, since only signing in
 * again mends that.
 */
export function ProfileUnavailable() {
  const { logout } = useAuth();
  const { refreshUser, isLoading, profileMissing } = useUser();
  const [signingOut, setSigningOut] = useState(false);

  const signOut = () => {
    setSigningOut(true);
    logout().catch((failure: unknown) => {
      console.error('Error signing out:', failure);
      setSigningOut(false);
    });
  };

  return (
    <div className="min-h-screen bg-gray-900 flex items-center justify-center px-6">
      <section
        role="alert"
        aria-labelledby="profile-unavailable-title"
        className="max-w-sm rounded-2xl border border-gray-800 bg-gray-950/60 p-6 text-center"
      >
        <h1 id="profile-unavailable-title" className="text-lg font-semibold text-white">
          {profileMissing ? 'Sua conta não foi encontrada' : 'Não foi possível conectar ao servidor'}
        </h1>
        <p className="mt-2 text-sm text-gray-400">
          {profileMissing
            ? 'O servidor não reconhece esta sessão. Saia e entre de novo para continuar.'
            : 'O planejador tenta de novo sozinho e abre assim que o servidor responder.'}
        </p>
        <div className="mt-5 flex justify-center gap-3">
          <button
            type="button"
            disabled={isLoading}
            onClick={() => void refreshUser()}
            className={`${buttonClass} bg-primary-600 text-white hover:bg-primary-500`}
          >
            {isLoading ? 'Tentando…' : 'Tentar novamente'}
          </button>
          <button
            type="button"
            disabled={signingOut}
            onClick={signOut}
            className={`${buttonClass} border border-gray-700 text-gray-200 hover:bg-gray-800`}
          >
            Sair
          </button>
        </div>
      </section>
    </div>
  );
}
