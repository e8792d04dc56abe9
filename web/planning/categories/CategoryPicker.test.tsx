import { act, createEvent, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { OUTCOME_UNKNOWN_MESSAGE } from '../data/optimistic';
import { renderPlanning } from '../testing/renderPlanning';
import { makeCategory, makeTask, testUuid } from '../testing/records';
import { CategoryColorChip } from './CategoryColorChip';
import { CategoryPicker } from './CategoryPicker';
import { categoryMessages, useCategoryActions, type CategoryActions } from './useCategoryActions';

const work = makeCategory({ id: testUuid(1), name: 'Trabalho', isDefault: true, color: 'blue' });
const home = makeCategory({ id: testUuid(2), name: 'Casa' });
const created = makeCategory({ id: testUuid(9), name: 'Estudos' });

let actions: CategoryActions;
function ActionsProbe() {
  const value = useCategoryActions();
  // A layout effect runs in the commit that shows the tree, before the test can see it.
  useLayoutEffect(() => {
    actions = value;
  });
  return null;
}

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const categoryGets = (view: Awaited<ReturnType<typeof renderPlanning>>) =>
  view.backend.requests.filter((r) => r.method === 'GET' && r.url === '/categories').length;

describe('commitCreate', () => {
  it('answers the existing category for a name differing in case, sending nothing', async () => {
    const view = await renderPlanning(<ActionsProbe />, { categories: [home, work] });
    let answer: unknown;
    await act(async () => {
      answer = await actions.commitCreate('  trabalho ', 'red', true);
    });
    expect(answer).toEqual(work);
    expect(view.backend.changes()).toEqual([]);
  });

  it('keeps the created category and the previous default when only the default marking fails', async () => {
    const view = await renderPlanning(<ActionsProbe />, { categories: [home, work] });
    view.backend.mock.onPost('/categories').reply(201, created);
    view.backend.mock.onPatch(`/categories/${created.id}`).reply(500);
    const loadsBefore = categoryGets(view);
    let answer: unknown;
    await act(async () => {
      answer = await actions.commitCreate('Estudos', null, true);
    });
    expect(answer).toEqual(created);
    expect(view.toasts()).toEqual([categoryMessages.createdNotDefault]);
    const names = view.store().categories.map((c) => [c.name, c.id, c.isDefault]);
    expect(names).toEqual([
      ['Casa', home.id, false],
      ['Estudos', created.id, false],
      ['Trabalho', work.id, true],
    ]);
    expect(view.backend.changes()).toEqual([
      { method: 'POST', url: '/categories', body: { name: 'Estudos' } },
      { method: 'PATCH', url: `/categories/${created.id}`, body: { isDefault: true } },
    ]);
    expect(categoryGets(view)).toBe(loadsBefore);
  });

  it('takes the temporary record out again when the creation fails', async () => {
    const view = await renderPlanning(<ActionsProbe />, { categories: [home, work] });
    view.backend.mock.onPost('/categories').reply(500);
    let answer: unknown = 'pending';
    await act(async () => {
      answer = await actions.commitCreate('Estudos', 'green', true);
    });
    expect(answer).toBeNull();
    expect(view.toasts()).toEqual([categoryMessages.create]);
    expect(view.store().categories.map((c) => [c.name, c.isDefault])).toEqual([
      ['Casa', false],
      ['Trabalho', true],
    ]);
  });
});

describe('commitDelete', () => {
  it.each([
    [409, categoryMessages.deleteInUse],
    [500, categoryMessages.delete],
  ])('on %i puts the category back in sorted place and says %s', async (status, message) => {
    const view = await renderPlanning(<CategoryPicker activeName="" onSelect={() => {}} />, {
      categories: [home, work],
    });
    let answer!: (value: [number]) => void;
    view.backend.mock
      .onDelete(`/categories/${home.id}`)
      .reply(() => new Promise((resolve) => (answer = resolve)));
    const row = screen.getByText('Casa').closest('div')!;
    fireEvent.click(within(row).getByRole('button', { name: 'Excluir categoria' }));
    expect(screen.getByText('Casa').closest('p')).toHaveTextContent('Excluir Casa?');
    fireEvent.click(screen.getByRole('button', { name: 'Excluir' }));
    await waitFor(() => expect(screen.queryByText('Casa')).toBeNull());
    await act(async () => answer([status]));
    await waitFor(() => expect(view.toasts()).toEqual([message]));
    const rows = screen.getAllByRole('button', { name: /Casa|Trabalho/ }).map((b) => b.textContent);
    expect(rows[0]).toContain('Casa');
  });
});

describe('commitDelete without an answer', () => {
  it('says the outcome is unknown and shows what the backend holds once it answers', async () => {
    const view = await renderPlanning(<ActionsProbe />, { categories: [home, work] });
    // The delete reached the backend, whose answer was lost on the way.
    view.backend.mock.onDelete(`/categories/${home.id}`).timeoutOnce();
    view.backend.mock.onGet('/categories').reply(200, [work]);
    await act(() => actions.commitDelete(home.id));
    expect(view.toasts()).toEqual([OUTCOME_UNKNOWN_MESSAGE]);
    await waitFor(() => expect(view.store().categories.map((c) => c.name)).toEqual(['Trabalho']));
  });
});

describe('CategoryPicker', () => {
  it('renames in place and puts each task back in its own group when the rename fails', async () => {
    const tasks = [
      makeTask({ id: testUuid(21), title: 'a', group: 'Casa', categoryId: home.id }),
      makeTask({ id: testUuid(22), title: 'b', group: 'casa antiga', categoryId: home.id }),
    ];
    const view = await renderPlanning(<CategoryPicker activeName="Casa" onSelect={() => {}} />, {
      categories: [home, work],
      tasks,
    });
    let answer!: (value: [number]) => void;
    view.backend.mock
      .onPatch(`/categories/${home.id}`)
      .reply(() => new Promise((resolve) => (answer = resolve)));
    const row = screen.getByText('Casa').closest('div')!;
    fireEvent.click(within(row).getByRole('button', { name: 'Editar categoria' }));
    const field = screen.getByDisplayValue('Casa');
    fireEvent.change(field, { target: { value: ' Lar ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    await waitFor(() => expect(view.store().tasks.map((t) => t.group)).toEqual(['Lar', 'Lar']));
    expect(screen.getByText('Lar')).toBeInTheDocument();
    await act(async () => answer([409]));
    await waitFor(() => expect(view.store().tasks.map((t) => t.group)).toEqual(['Casa', 'casa antiga']));
    expect(view.toasts()).toEqual([categoryMessages.rename]);
    expect(view.backend.changes()).toEqual([
      { method: 'PATCH', url: `/categories/${home.id}`, body: { name: 'Lar' } },
    ]);
  });

  it('sends nothing for the current colour, and the create editor clears a colour chosen twice', async () => {
    const view = await renderPlanning(<CategoryPicker activeName="" onSelect={() => {}} />, {
      categories: [work],
    });
    fireEvent.click(screen.getByRole('button', { name: 'Editar categoria' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cor blue' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cancelar' }));
    fireEvent.click(screen.getByRole('button', { name: '+ Nova categoria' }));
    const teal = screen.getByRole('button', { name: 'Cor teal' });
    fireEvent.click(teal);
    expect(teal).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(teal);
    expect(teal).toHaveAttribute('aria-pressed', 'false');
    expect(screen.getByRole('button', { name: 'Criar' })).toBeDisabled();
    expect(view.backend.changes()).toEqual([]);
  });

  it('lists pending names unknown in any letter case, tagged "nova", and selects them by name', async () => {
    const onSelect = vi.fn();
    await renderPlanning(
      <CategoryPicker
        activeName="Viagem"
        onSelect={onSelect}
        pendingNames={['trabalho', 'Viagem', 'Viagem']}
      />,
      { categories: [work] },
    );
    expect(screen.getAllByText('nova')).toHaveLength(1);
    expect(screen.getByText('nova')).toHaveAttribute('title', 'Ainda não criada — vira categoria ao aprovar');
    expect(screen.queryByText('trabalho')).toBeNull();
    fireEvent.click(screen.getByText('Viagem'));
    expect(onSelect).toHaveBeenCalledWith('Viagem');
  });

  it('keeps the focus where it is and its clicks inside, but lets its own field take the caret', async () => {
    const outside = vi.fn();
    await renderPlanning(
      <div onClick={outside}>
        <CategoryPicker activeName="" onSelect={() => {}} />
      </div>,
      { categories: [work] },
    );
    const select = screen.getByRole('button', { name: /Trabalho/ });
    const press = createEvent.mouseDown(select);
    fireEvent(select, press);
    expect(press.defaultPrevented).toBe(true);
    fireEvent.click(select);
    fireEvent.click(screen.getByRole('button', { name: '+ Nova categoria' }));
    const field = screen.getByPlaceholderText('Nome da categoria');
    expect(field).toHaveFocus();
    const fieldPress = createEvent.mouseDown(field);
    fireEvent(field, fieldPress);
    expect(fieldPress.defaultPrevented).toBe(false);
    expect(outside).not.toHaveBeenCalled();
  });

  it('leaves a category still being created without edit, delete or colour controls', async () => {
    const temporary = makeCategory({ id: 'temp-1b9d6bcd-bbfd-4b2d-9b5d-ab8dfbbd4bed', name: 'Nova' });
    const view = await renderPlanning(
      <>
        <CategoryPicker activeName="" onSelect={() => {}} />
        <CategoryColorChip categoryId={temporary.id} name="Nova" />
      </>,
    );
    act(() => view.store().applyCategoryInsert(temporary));
    expect(screen.getByRole('button', { name: 'Nova' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Editar categoria' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Excluir categoria' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Mudar cor da categoria' })).toBeNull();
  });
});

describe('CategoryColorChip', () => {
  it('recolours a stored category from its popover and closes it', async () => {
    const view = await renderPlanning(<CategoryColorChip categoryId={home.id} name="Casa" />, {
      categories: [home],
    });
    view.backend.mock.onPatch(`/categories/${home.id}`).reply(200, { ...home, color: 'pink' });
    fireEvent.click(screen.getByRole('button', { name: 'Mudar cor da categoria' }));
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Cor pink' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(view.store().categories[0]?.color).toBe('pink'));
    expect(view.backend.changes()).toEqual([
      { method: 'PATCH', url: `/categories/${home.id}`, body: { color: 'pink' } },
    ]);
  });
});
