import { describe, expect, it } from 'vitest';
import { actionLabel } from './actionLabels';

describe('actionLabel', () => {
  it.each([
    ['task_created', 'Criou'],
    ['task_updated', 'Alterou'],
    ['task_deleted', 'Apagou'],
    ['schedule_created', 'Agendou'],
    ['schedule_updated', 'Reagendou'],
    ['schedule_deleted', 'Removeu agendamento'],
    ['note_added', 'note_added'],
    ['toString', 'toString'],
  ])('%s reads %s', (kind, label) => {
    expect(actionLabel(kind)).toBe(label);
  });
});
