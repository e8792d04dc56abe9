import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Routine } from '../account/routineService';
import { renderPlanning, type PlanningView } from '../planning/testing/renderPlanning';
import { testUserId, testUuid } from '../planning/testing/records';
import { testProfile } from '../planning/testing/fakeBackend';
import { SettingsModal } from './SettingsModal';

const stamp = '2026-01-05T09:00:00.000Z';

function routine(n: number, fields: Partial<Routine> = {}): Routine {
  return {
    id: testUuid(n),
    userId: testUserId,
    name: `Pausa ${n}`,
    startTime: '12:00',
    endTime: '13:00',
    kind: 'blocked',
    daysOfWeek: [],
    createdAt: stamp,
    updatedAt: stamp,
    ...fields,
  };
}

function Harness() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        abrir
      </button>
      <SettingsModal isOpen={open} onClose={() => setOpen(false)} />
    </>
  );
}

async function openSettings(routines: Routine[], profile: object = {}): Promise<PlanningView> {
  const view = await renderPlanning(<Harness />, { profile });
  view.backend.mock.onGet('/user/routines').reply(() => [200, routines]);
  fireEvent.click(screen.getByText('abrir'));
  await screen.findByText('Janela do dia');
  return view;
}

const changes = (view: PlanningView) => view.backend.changes().map((r) => `${r.method} ${r.url}`);
const nameInputs = () => screen.getAllByPlaceholderText('Nome da pausa') as HTMLInputElement[];
const press = (label: string) => fireEvent.click(screen.getByRole('button', { name: label }));

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

// Real providers over a mocked backend: slow on a busy machine, so each test gets room.
describe('the settings dialog', { timeout: 20_000 }, () => {
  it('shows the defaults and the blocked pauses; an unchanged save sends only the untimed pause', async () => {
    const untimed = routine(1, { name: 'Soneca', startTime: null, endTime: null });
    const preference = routine(2, { name: 'Foco', kind: 'preference' });
    const view = await openSettings([untimed, preference], { startTime: null, endTime: null });
    view.backend.mock.onPatch(`/user/routines/${untimed.id}`).reply(200, routine(1, { name: 'Soneca' }));

    const dialog = screen.getByRole('dialog');
    const day = within(dialog).getByText('Janela do dia').closest('section') as HTMLElement;
    expect(
      within(day)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['07', '00', '23', '00']);
    expect(nameInputs().map((input) => input.value)).toEqual(['Soneca']);

    press('Salvar');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(changes(view)).toEqual([`PATCH /user/routines/${untimed.id}`]);
    expect(view.backend.changes()[0]?.body).toEqual({
      name: 'Soneca',
      startTime: '12:00',
      endTime: '13:00',
      kind: 'blocked',
      daysOfWeek: [],
    });
  });

  it('removing a pause and adding one of the same name deletes the old routine and creates a new one', async () => {
    const lunch = routine(1, { name: 'Almoço' });
    const view = await openSettings([lunch]);
    view.backend.mock.onDelete(`/user/routines/${lunch.id}`).reply(204);
    view.backend.mock.onPost('/user/routines').reply(201, routine(3, { name: 'Almoço', startTime: '14:00' }));

    press('Remover pausa');
    expect(screen.getByText('Nenhuma pausa cadastrada.')).toBeInTheDocument();
    press('+ Adicionar pausa');
    fireEvent.change(nameInputs()[0] as HTMLInputElement, { target: { value: 'Almoço' } });
    press('Salvar');

    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(changes(view)).toEqual([`DELETE /user/routines/${lunch.id}`, 'POST /user/routines']);
    expect(view.backend.changes()[1]?.body).toMatchObject({
      name: 'Almoço',
      startTime: '14:00',
      endTime: '14:30',
    });
  });

  it('a save failing part-way keeps what landed, so the retry sends only the rest', async () => {
    const gone = routine(1, { name: 'Antiga' });
    const kept = routine(2, { name: 'Café' });
    const view = await openSettings([gone, kept]);
    view.backend.mock.onDelete(`/user/routines/${gone.id}`).reply(204);
    view.backend.mock.onPatch(`/user/routines/${kept.id}`).reply(200, routine(2, { name: 'Lanche' }));
    let refuseOutra = true;
    view.backend.mock.onPost('/user/routines').reply((config) => {
      const { name } = JSON.parse(config.data as string) as { name: string };
      if (name === 'Outra' && refuseOutra) return [500, {}];
      return [201, routine(name === 'Nova' ? 3 : 4, { name, startTime: '14:00', endTime: '14:30' })];
    });

    fireEvent.click(screen.getAllByRole('button', { name: 'Remover pausa' })[0] as HTMLElement);
    fireEvent.change(nameInputs()[0] as HTMLInputElement, { target: { value: 'Lanche' } });
    press('+ Adicionar pausa');
    fireEvent.change(nameInputs()[1] as HTMLInputElement, { target: { value: 'Nova' } });
    press('+ Adicionar pausa');
    fireEvent.change(nameInputs()[2] as HTMLInputElement, { target: { value: 'Outra' } });
    press('Salvar');

    expect(await screen.findByText('Erro ao salvar configurações')).toBeInTheDocument();
    expect(changes(view)).toEqual([
      `DELETE /user/routines/${gone.id}`,
      `PATCH /user/routines/${kept.id}`,
      'POST /user/routines',
      'POST /user/routines',
    ]);
    expect(nameInputs().map((input) => input.value)).toEqual(['Lanche', 'Nova', 'Outra']);

    refuseOutra = false;
    const before = view.backend.changes().length;
    press('Salvar');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(view.backend.changes().slice(before)).toEqual([
      expect.objectContaining({
        method: 'POST',
        url: '/user/routines',
        body: expect.objectContaining({ name: 'Outra' }),
      }),
    ]);
  });

  it('a deletion that landed before a failed update is not sent again', async () => {
    const gone = routine(1, { name: 'Antiga' });
    const kept = routine(2, { name: 'Café' });
    const view = await openSettings([gone, kept]);
    view.backend.mock
      .onDelete(`/user/routines/${gone.id}`)
      .replyOnce(204)
      .onDelete(`/user/routines/${gone.id}`)
      .reply(404);
    view.backend.mock.onPatch(`/user/routines/${kept.id}`).replyOnce(500, {});
    fireEvent.click(screen.getAllByRole('button', { name: 'Remover pausa' })[0] as HTMLElement);
    fireEvent.change(nameInputs()[0] as HTMLInputElement, { target: { value: 'Lanche' } });
    press('Salvar');
    await screen.findByText('Erro ao salvar configurações');

    view.backend.mock.onPatch(`/user/routines/${kept.id}`).reply(200, routine(2, { name: 'Lanche' }));
    const before = view.backend.changes().length;
    press('Salvar');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(changes(view).slice(before)).toEqual([`PATCH /user/routines/${kept.id}`]);
  });

  it.each<[string, number, unknown, string]>([
    [
      "the backend's reason",
      400,
      { message: 'O nome deve ter no máximo 200 caracteres.' },
      'O nome deve ter no máximo 200 caracteres.',
    ],
    ['a status without a reason', 400, '', 'Erro ao salvar configurações'],
    ['an answer of the wrong shape', 201, { id: 7 }, 'Erro ao salvar configurações'],
  ])('a refused pause keeps the edits and shows %s', async (_, status, answer, shown) => {
    const view = await openSettings([]);
    view.backend.mock.onPost('/user/routines').reply(status, answer);
    press('+ Adicionar pausa');
    fireEvent.change(nameInputs()[0] as HTMLInputElement, { target: { value: 'x'.repeat(201) } });
    press('Salvar');
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(screen.getByRole('dialog')).not.toHaveTextContent(/Request failed|"code"/);
    expect(nameInputs()[0]?.value).toHaveLength(201);
    expect(screen.getByRole('button', { name: 'Salvar' })).toBeEnabled();
  });

  it('a save that stored the day window and then failed on a pause keeps the unsaved rows', async () => {
    const view = await openSettings([]);
    view.backend.mock.onPatch('/user').reply(200, { ...testProfile, startTime: '09:00', endTime: '22:00' });
    let listCalls = 0;
    view.backend.mock.onGet('/user/routines').reply(() => {
      listCalls++;
      return [200, []];
    });
    view.backend.mock
      .onPost('/user/routines')
      .replyOnce(400, { message: 'O nome pode ter no máximo 200 caracteres.' })
      .onPost('/user/routines')
      .reply(201, routine(5, { name: 'Pausa', startTime: '14:00', endTime: '14:30' }));
    const day = screen.getByText('Janela do dia').closest('section') as HTMLElement;
    fireEvent.click(within(day).getByText('08'));
    fireEvent.click(screen.getByRole('option', { name: '09' }));
    press('+ Adicionar pausa');
    fireEvent.change(nameInputs()[0] as HTMLInputElement, { target: { value: 'x'.repeat(201) } });
    press('Salvar');

    expect(await screen.findByText('O nome pode ter no máximo 200 caracteres.')).toBeInTheDocument();
    expect(changes(view)).toEqual(['PATCH /user', 'POST /user/routines']);
    expect(view.backend.changes()[0]?.body).toEqual({ startTime: '09:00', endTime: '22:00' });
    // The dialog stored that window itself: no reload comes to replace the rows not yet saved.
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(listCalls).toBe(0);
    expect(nameInputs().map((input) => input.value)).toEqual(['x'.repeat(201)]);
    expect(within(day).getAllByRole('button')[0]).toHaveTextContent('09');

    fireEvent.change(nameInputs()[0] as HTMLInputElement, { target: { value: '' } });
    const before = view.backend.changes().length;
    press('Salvar');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(changes(view).slice(before)).toEqual(['POST /user/routines']);
  });

  it('a failed first load saves nothing until a load succeeds', async () => {
    const view = await renderPlanning(<Harness />, { profile: { startTime: '08:00', endTime: '22:00' } });
    view.backend.mock.onGet('/user/routines').replyOnce(500, {}).onGet('/user/routines').reply(200, []);
    view.backend.mock.onPatch('/user').reply(200, testProfile);
    fireEvent.click(screen.getByText('abrir'));

    expect(await screen.findByText('Erro ao carregar configurações')).toBeInTheDocument();
    // No day window is shown that the dialog did not load, and none can be saved.
    expect(screen.queryByText('Janela do dia')).toBeNull();
    expect(screen.getByRole('button', { name: 'Salvar' })).toBeDisabled();
    press('Salvar');
    expect(view.backend.changes()).toEqual([]);

    press('Tentar novamente');
    const day = (await screen.findByText('Janela do dia')).closest('section') as HTMLElement;
    expect(
      within(day)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['08', '00', '22', '00']);
    expect(screen.queryByText('Erro ao carregar configurações')).toBeNull();
    press('Salvar');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(view.backend.changes()).toEqual([]);
  });

  it('Escape in an hour list closes the list only; the next one closes the dialog', async () => {
    await openSettings([routine(1, { name: 'Almoço' })]);
    const day = screen.getByText('Janela do dia').closest('section') as HTMLElement;
    const hour = within(day).getByText('08');
    fireEvent.click(hour);
    const option = screen.getByRole('option', { name: '08' });
    fireEvent.keyDown(option, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(nameInputs().map((input) => input.value)).toEqual(['Almoço']);
    fireEvent.keyDown(hour, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('Escape in the weekday list closes the list only, keeping a rename typed before it', async () => {
    await openSettings([routine(1, { name: 'Almoço' })]);
    fireEvent.change(nameInputs()[0]!, { target: { value: 'Almoço longo' } });
    const days = screen.getByRole('button', { name: 'Todos os dias' });
    fireEvent.click(days);
    const option = within(screen.getByRole('listbox', { name: 'Dias' })).getByRole('option', {
      name: 'Dias úteis',
    });
    fireEvent.keyDown(option, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(nameInputs().map((input) => input.value)).toEqual(['Almoço longo']);
    fireEvent.keyDown(days, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a load that lands after the dialog closed changes nothing', async () => {
    const view = await renderPlanning(<Harness />);
    let release: (routines: Routine[]) => void = () => {};
    view.backend.mock
      .onGet('/user/routines')
      .replyOnce(() => new Promise((resolve) => (release = (routines) => resolve([200, routines]))));
    fireEvent.click(screen.getByText('abrir'));
    expect(screen.getByText('Carregando…')).toBeInTheDocument();
    fireEvent.keyDown(document, { key: 'Escape' });
    view.backend.mock.onGet('/user/routines').reply(200, [routine(2, { name: 'Nova' })]);
    await act(async () => release([routine(1, { name: 'Velha' })]));

    fireEvent.click(screen.getByText('abrir'));
    await screen.findByText('Janela do dia');
    expect(nameInputs().map((input) => input.value)).toEqual(['Nova']);
  });

  it('the timer choice is written at once and survives "Cancelar"', async () => {
    await openSettings([]);
    press('Sempre');
    expect(localStorage.getItem('timer_seconds_display')).toBe('always');
    press('Cancelar');
    fireEvent.click(screen.getByText('abrir'));
    await screen.findByText('Janela do dia');
    expect(screen.getByRole('button', { name: 'Sempre' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Últimos 5 min' })).toHaveAttribute('aria-pressed', 'false');
  });
});
