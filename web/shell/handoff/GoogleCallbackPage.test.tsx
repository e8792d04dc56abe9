import { fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { GoogleCallbackPage } from './GoogleCallbackPage';

function renderAt(query: string) {
  return render(
    <MemoryRouter initialEntries={[`/google-callback${query}`]}>
      <Routes>
        <Route path="/google-callback" element={<GoogleCallbackPage />} />
        <Route path="/calendar" element={<p>calendar</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('GoogleCallbackPage', () => {
  it.each([
    // query, heading, detail line, error line (null: none), has the back button
    ['', 'Erro na Conexão', 'Não foi possível conectar seu Google Calendar.', null, true],
    [
      '?google_connected=true',
      'Calendário Conectado!',
      'Seu Google Calendar foi vinculado com sucesso.',
      null,
      false,
    ],
    ['?login=success', 'Login concluído!', 'Sua conta Google foi autenticada com sucesso.', null, false],
    [
      '?login=success&google_connected=true',
      'Login concluído!',
      'Sua conta Google foi autenticada com sucesso.',
      null,
      false,
    ],
    [
      '?login=success&error=token_exchange',
      'Login concluído!',
      'Sua conta Google foi autenticada com sucesso.',
      null,
      false,
    ],
    [
      '?google_connected=TRUE',
      'Erro na Conexão',
      'Não foi possível conectar seu Google Calendar.',
      null,
      true,
    ],
    ['?login=failed', 'Erro na Conexão', 'Não foi possível conectar seu Google Calendar.', null, true],
    [
      '?error=invalid_state',
      'Erro na Conexão',
      'Não foi possível conectar seu Google Calendar.',
      'Erro: Sessão expirada',
      true,
    ],
    [
      '?error=token_exchange',
      'Erro na Conexão',
      'Não foi possível conectar seu Google Calendar.',
      'Erro: Falha na autenticação',
      true,
    ],
    [
      '?error=access_denied',
      'Erro na Conexão',
      'Não foi possível conectar seu Google Calendar.',
      'Erro: access_denied',
      true,
    ],
    ['?error=', 'Erro na Conexão', 'Não foi possível conectar seu Google Calendar.', 'Erro:', true],
  ])('%j shows %s', (query, heading, detail, errorLine, hasButton) => {
    renderAt(query);
    expect(screen.getByRole('heading')).toHaveTextContent(heading);
    expect(screen.getByText(detail)).toBeInTheDocument();
    const shownError = screen.queryByText(/^Erro:/);
    if (errorLine === null) expect(shownError).toBeNull();
    else expect(shownError).toHaveTextContent(errorLine);
    expect(
      screen.queryByText(
        hasButton ? 'Você pode voltar para o app e tentar novamente.' : 'Você já pode voltar para o app.',
      ),
    ).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Voltar para o App' }) !== null).toBe(hasButton);
  });

  it('goes back to the calendar from the error view', () => {
    renderAt('?error=invalid_state');
    fireEvent.click(screen.getByRole('button', { name: 'Voltar para o App' }));
    expect(screen.getByText('calendar')).toBeInTheDocument();
  });
});
