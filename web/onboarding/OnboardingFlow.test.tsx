import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { deferred } from '../shell/testing/deferred';
import { testProfile } from '../planning/testing/fakeBackend';
import { renderPlanning, type PlanningView } from '../planning/testing/renderPlanning';
import { OnboardingFlow } from './OnboardingFlow';

const press = (name: string) => fireEvent.click(screen.getByRole('button', { name }));
const sent = (view: PlanningView) =>
  view.backend.changes().map((request) => [`${request.method} ${request.url}`, request.body]);

describe('the onboarding flow', { timeout: 30_000 }, () => {
  it('walks name, phone, day and pauses, dropping a failed name update, and re-sends the pauses after going back', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const view = await renderPlanning(<OnboardingFlow isOpen initialStep="name" onComplete={() => {}} />);
    view.backend.mock.onPatch('/user').replyOnce(500, {});
    view.backend.mock
      .onPost('/user/onboarding/complete')
      .reply(200, { startTime: '07:00', endTime: '23:00' });
    view.backend.mock
      .onGet('/agent/conversations')
      .reply(200, { items: [], page: 1, limit: 20, hasMore: false });

    expect(screen.getByRole('button', { name: 'Continuar' })).toBeDisabled();
    const name = screen.getByPlaceholderText('seu primeiro nome');
    fireEvent.change(name, { target: { value: '  Lia ' } });
    fireEvent.keyDown(name, { key: 'Enter' });
    await screen.findByText('Seu telefone');

    const phone = screen.getByPlaceholderText('(00) 00000-0000') as HTMLInputElement;
    fireEvent.change(phone, { target: { value: '1198' } });
    expect(phone.value).toBe('(11) 98');
    expect(screen.getByText('DDD + número, como no exemplo.')).toBeInTheDocument();
    press('Pular');
    await screen.findByText('Quando começa e termina seu dia?');
    press('Continuar');
    await screen.findByText('Intervalos de pausa');
    expect((screen.getByPlaceholderText('Nome da pausa') as HTMLInputElement).value).toBe('Almoço');
    press('Pular');
    await screen.findByText('Me fala: o que você tem pra fazer hoje ou amanhã?');

    fireEvent.click(screen.getByRole('button', { name: 'Passo 4' }));
    await screen.findByText('Intervalos de pausa');
    expect(screen.queryByPlaceholderText('Nome da pausa')).toBeNull();
    press('Continuar');
    await screen.findByText('Me fala: o que você tem pra fazer hoje ou amanhã?');

    const completion = {
      dayStartTime: '07:00',
      dayEndTime: '23:00',
      routines: [],
      skipped: false,
      markComplete: false,
    };
    expect(sent(view)).toEqual([
      ['PATCH /user', { name: 'Lia' }],
      ['POST /user/onboarding/complete', completion],
      ['POST /user/onboarding/complete', completion],
    ]);
  });

  it('a failed pause save stays on the step with its list and the error; the next press goes on', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const view = await renderPlanning(<OnboardingFlow isOpen initialStep="pauses" onComplete={() => {}} />);
    view.backend.mock
      .onPost('/user/onboarding/complete')
      .replyOnce(500, {})
      .onPost('/user/onboarding/complete')
      .reply(200, { startTime: '07:00', endTime: '23:00' });
    view.backend.mock
      .onGet('/agent/conversations')
      .reply(200, { items: [], page: 1, limit: 20, hasMore: false });

    press('Continuar');
    expect(await screen.findByRole('alert')).toHaveTextContent('Erro ao salvar suas preferências');
    expect(screen.getByText('Intervalos de pausa')).toBeInTheDocument();
    expect((screen.getByPlaceholderText('Nome da pausa') as HTMLInputElement).value).toBe('Almoço');
    expect(screen.getByRole('button', { name: 'Pular' })).toBeEnabled();

    press('Continuar');
    await screen.findByText('Me fala: o que você tem pra fazer hoje ou amanhã?');
    expect(screen.queryByRole('alert')).toBeNull();
    const [first, second] = view.backend.changes().map((request) => request.body);
    expect(second).toEqual(first);
  });

  it.each([
    {
      step: 'phone' as const,
      request: 'PATCH /user',
      press: () => {
        fireEvent.change(screen.getByPlaceholderText('(00) 00000-0000'), {
          target: { value: '11987654321' },
        });
        fireEvent.click(screen.getByRole('button', { name: 'Continuar' }));
      },
      back: 'Passo 1',
      heading: 'Como posso te chamar?',
      reply: { ...testProfile, phone: '11987654321' },
    },
    {
      step: 'pauses' as const,
      request: 'POST /user/onboarding/complete',
      press: () => fireEvent.click(screen.getByRole('button', { name: 'Continuar' })),
      back: 'Passo 3',
      heading: 'Quando começa e termina seu dia?',
      reply: { startTime: '07:00', endTime: '23:00' },
    },
  ])(
    'the $step step shows its save running, and a late answer leaves the user where they went',
    async ({ step, request, press: pressNext, back, heading, reply }) => {
      const view = await renderPlanning(<OnboardingFlow isOpen initialStep={step} onComplete={() => {}} />);
      const answer = deferred<[number, unknown]>();
      const [method, url] = request.split(' ') as ['PATCH' | 'POST', string];
      (method === 'PATCH' ? view.backend.mock.onPatch(url) : view.backend.mock.onPost(url)).reply(
        () => answer.promise,
      );

      pressNext();
      await waitFor(() => expect(sent(view).map(([line]) => line)).toEqual([request]));
      expect(screen.getByRole('button', { name: 'Continuar' })).toBeDisabled();
      expect(screen.getByRole('button', { name: 'Pular' })).toBeDisabled();
      expect(screen.getByRole('button', { name: 'Continuar' }).querySelector('svg')).not.toBeNull();

      fireEvent.click(screen.getByRole('button', { name: back }));
      await screen.findByText(heading);
      answer.resolve([200, reply]);
      await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
      expect(screen.getByText(heading)).toBeInTheDocument();
    },
  );

  it('a failed final save shows the backend message and the button tries again', async () => {
    const onComplete = vi.fn();
    const view = await renderPlanning(
      <OnboardingFlow isOpen initialStep="building" onComplete={onComplete} />,
    );
    view.backend.mock
      .onPost('/user/onboarding/complete')
      .replyOnce(500, { message: 'Serviço indisponível.' })
      .onPost('/user/onboarding/complete')
      .reply(200, {
        startTime: '07:00',
        endTime: '23:00',
        onboardingCompletedAt: '2026-12-16T10:00:00.000Z',
      });

    const enter = await screen.findByRole('button', { name: 'Entrar no meu dia' });
    await waitFor(() => expect(enter).toBeEnabled(), { timeout: 4_000 });
    expect(screen.getByText('Nenhuma tarefa ainda — você pode adicionar quando quiser.')).toBeInTheDocument();
    fireEvent.click(enter);
    expect(await screen.findByText('Serviço indisponível.')).toBeInTheDocument();
    expect(onComplete).not.toHaveBeenCalled();

    fireEvent.click(enter);
    await waitFor(() => expect(onComplete).toHaveBeenCalledTimes(1));
    const [, final] = view.backend.changes();
    expect(final?.body).toMatchObject({
      markComplete: true,
      routines: [{ name: 'Almoço', startTime: '12:00' }],
    });
    expect(localStorage.getItem('day_list_count')).toBe('1');
  });
});
