// The reveal of the planned day: a short wait while the approved tasks arrive, then the open
// tasks by day, and "Entrar no meu dia".
import { useMemo } from 'react';
import { categoriesAndTasks, useCalendarData } from '../../planning/data/CalendarDataProvider';
import { SpinnerIcon } from '../../shell/kit';
import { applyFirstDayView } from './applyFirstDayView';
import { shortDuration } from '../../shell/kit/duration';
import { buildPlanRows, groupPlanByDay, type PlanRow } from './planRows';
import { useReveal } from './useReveal';

const DISC_GRADIENT = 'linear-gradient(135deg,#f6b98c,#e0709b 48%,#8f7bd8)';
const BAR_COLOURS = ['#e0709b', '#f6b98c', '#8f7bd8', '#e0709b', '#f6b98c'];

const clockTime = new Intl.DateTimeFormat('pt-BR', { hour: '2-digit', minute: '2-digit' });

interface BuildingDayStepProps {
  /** The first name; may be empty. */
  name: string;
  onEnter: () => void;
  entering: boolean;
}

function waitingLine(count: number): string {
  if (count === 0) return 'preparando seu dia';
  return `encaixando ${count} ${count === 1 ? 'tarefa' : 'tarefas'} no seu dia`;
}

function PlanRowItem({ row, index }: { row: PlanRow; index: number }) {
  const details = [row.start ? clockTime.format(row.start) : null, row.group, shortDuration(row.mins)]
    .filter((part) => part !== null)
    .join(' · ');
  return (
    <li
      data-testid="plan-row"
      className="flex items-center gap-3 rounded-xl px-3 py-2.5 hover:bg-white/[0.03]"
      style={{ animation: `onb-block-in .5s ease-out ${index * 0.12}s both` }}
    >
      <span className={`h-[0.5rem] w-[0.5rem] shrink-0 rounded-full ${row.dot}`} />
      <div className="min-w-0 flex-1">
        <div className="truncate text-sm text-gray-100">{row.title}</div>
        <div className="truncate text-xs text-gray-500">{details}</div>
      </div>
      <span
        aria-hidden="true"
        className="shrink-0 rounded-full border border-gray-600"
        style={{ width: 17, height: 17 }}
      />
    </li>
  );
}

export function BuildingDayStep({ name, onEnter, entering }: BuildingDayStepProps) {
  const { tasks, categories } = useCalendarData(categoriesAndTasks);
  const rows = useMemo(() => buildPlanRows(tasks, categories), [tasks, categories]);
  const revealed = useReveal(rows);
  const groups = useMemo(() => (revealed ? groupPlanByDay(revealed) : []), [revealed]);
  // Rows enter one after another across the groups.
  const firstIndex = groups.map((_, g) =>
    groups.slice(0, g).reduce((sum, group) => sum + group.rows.length, 0),
  );

  return (
    <div className="flex flex-col items-center">
      <h1 className="text-center font-display text-[26px] leading-tight text-white">
        Deixa comigo{name ? `, ${name}` : ''}…
      </h1>
      <div
        className="mt-6 flex flex-col overflow-hidden border border-[#1b2130] bg-[#0b0f19]"
        style={{ width: 'min(560px, 92vw)', height: 340, borderRadius: 18 }}
      >
        {revealed === null ? (
          <div className="flex flex-1 flex-col items-center justify-center gap-4">
            <div className="h-[4rem] w-[4rem] rounded-full" style={{ background: DISC_GRADIENT }} />
            <div className="flex items-center gap-1" aria-hidden="true">
              {BAR_COLOURS.map((colour, index) => (
                <span
                  key={index}
                  className="w-[0.25rem] rounded-full"
                  style={{
                    height: 22,
                    background: colour,
                    animation: `onb-bar 1s ease-in-out ${index * 0.15}s infinite`,
                  }}
                />
              ))}
            </div>
            <p className="text-sm text-gray-400">{waitingLine(rows.length)}</p>
          </div>
        ) : revealed.length === 0 ? (
          <div className="flex flex-1 items-center justify-center px-8 text-center text-sm text-gray-400">
            Nenhuma tarefa ainda — você pode adicionar quando quiser.
          </div>
        ) : (
          <div className="max-h-[320px] overflow-y-auto px-3 py-3">
            {groups.map((group, g) => (
              <section key={group.key} className="mb-2">
                <h2 className="px-3 pb-1 pt-2 font-display text-base text-gray-200">{group.label}</h2>
                <ul>
                  {group.rows.map((row, r) => (
                    <PlanRowItem key={row.id} row={row} index={(firstIndex[g] ?? 0) + r} />
                  ))}
                </ul>
              </section>
            ))}
          </div>
        )}
      </div>
      <button
        type="button"
        onClick={() => {
          applyFirstDayView(revealed ?? []);
          onEnter();
        }}
        disabled={revealed === null || entering}
        className="mt-8 inline-flex items-center gap-2 rounded-full px-8 py-3 text-sm font-semibold disabled:cursor-default"
        style={{
          background: '#c9a8f5',
          color: '#1a1420',
          opacity: revealed === null ? 0 : 1,
          transform: revealed === null ? 'translateY(0.5rem)' : 'none',
          transition: 'opacity 300ms ease-out, transform 300ms ease-out',
        }}
      >
        {entering && <SpinnerIcon />}
        Entrar no meu dia
      </button>
    </div>
  );
}
