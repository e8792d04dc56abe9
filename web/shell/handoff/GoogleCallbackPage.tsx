// The result card a Google hand-off lands on, read entirely from the address's query.
import { useNavigate, useSearchParams } from 'react-router-dom';

const errorTexts: Record<string, string> = {
  invalid_state: 'Sessão expirada',
  token_exchange: 'Falha na autenticação',
};

function ResultIcon({ success }: { success: boolean }) {
  const colour = success ? 'text-green-400' : 'text-red-400';
  const glow = success ? 'bg-green-500' : 'bg-red-500';
  return (
    <div className="relative">
      <div className={`absolute inset-0 rounded-full blur-xl opacity-50 animate-pulse ${glow}`} />
      <svg
        className={`relative w-24 h-24 ${colour}`}
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth={1.5}
        aria-hidden="true"
      >
        <circle cx="12" cy="12" r="9" />
        {success ? (
          <path strokeLinecap="round" strokeLinejoin="round" d="M8.5 12.5l2.5 2.5 4.5-5" />
        ) : (
          <path strokeLinecap="round" d="M9 9l6 6M15 9l-6 6" />
        )}
      </svg>
    </div>
  );
}

export function GoogleCallbackPage() {
  const [params] = useSearchParams();
  const navigate = useNavigate();
  const signedIn = params.get('login') === 'success';
  const success = signedIn || params.get('google_connected') === 'true';
  const error = params.get('error');

  return (
    <div className="min-h-screen flex items-center justify-center p-4 bg-gradient-to-br from-gray-900 via-gray-800 to-gray-900">
      <div className="bg-gray-800 rounded-2xl shadow-2xl p-8 max-w-md w-full border border-gray-700">
        <div className="flex flex-col items-center text-center gap-6">
          <ResultIcon success={success} />
          {success ? (
            <>
              <h1 className="text-3xl font-bold text-white">
                {signedIn ? 'Login concluído!' : 'Calendário Conectado!'}
              </h1>
              <p className="text-gray-300">
                {signedIn
                  ? 'Sua conta Google foi autenticada com sucesso.'
                  : 'Seu Google Calendar foi vinculado com sucesso.'}
              </p>
              <p className="text-sm text-gray-400">Você já pode voltar para o app.</p>
            </>
          ) : (
            <>
              <h1 className="text-3xl font-bold text-white">Erro na Conexão</h1>
              <p className="text-gray-300">Não foi possível conectar seu Google Calendar.</p>
              {error !== null && <p className="text-red-400">Erro: {errorTexts[error] ?? error}</p>}
              <p className="text-sm text-gray-400">Você pode voltar para o app e tentar novamente.</p>
              <button
                type="button"
                onClick={() => navigate('/calendar')}
                className="w-full px-4 py-2.5 rounded-lg bg-blue-600 hover:bg-blue-700 text-white font-medium transition-colors"
              >
                Voltar para o App
              </button>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
