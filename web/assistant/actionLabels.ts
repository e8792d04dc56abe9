// The verb shown before what the assistant (or an approval) did.
export const actionLabels: Readonly<Record<string, string>> = {
  task_created: 'Criou',
  task_updated: 'Alterou',
  task_deleted: 'Apagou',
  schedule_created: 'Agendou',
  schedule_updated: 'Reagendou',
  schedule_deleted: 'Removeu agendamento',
};

/** A kind outside the table reads as itself. */
export function actionLabel(kind: string): string {
  return Object.hasOwn(actionLabels, kind) ? (actionLabels[kind] ?? kind) : kind;
}
