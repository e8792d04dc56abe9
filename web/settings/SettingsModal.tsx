// "Configurações": the day window and the pauses (kept on the backend) and, on this device,
// when the focus countdown shows seconds.
import { useState, type ReactNode } from 'react';
import { newPauseDraft, PauseListEditor } from '../account/pauses';
import type { Routine } from '../account/routineService';
import {
  getTimerSecondsDisplay,
  setTimerSecondsDisplay,
  type TimerSecondsDisplay,
} from '../account/timerDisplay';
import { useUser } from '../account/UserProvider';
import { userService } from '../account/userService';
import { reasonOrFallback } from '../shell/describeError';
import { ErrorBox, Modal, SpinnerIcon, TimePicker } from '../shell/kit';
import { newPauseKey, savePauses, type SettingsPause } from './savePauses';
import { DEFAULT_DAY_END, DEFAULT_DAY_START, useSettingsLoad } from './useSettingsLoad';
import { TimerModeControl } from './TimerModeControl';

export interface SettingsModalProps {
  isOpen: boolean;
  onClose: () => void;
}

function Section({ heading, text, children }: { heading: string; text: string; children: ReactNode }) {
  return (
    <section className="mb-6">
      <h3 className="text-sm font-semibold text-gray-100">{heading}</h3>
      <p className="mb-3 mt-0.5 text-xs text-gray-500">{text}</p>
      {children}
    </section>
  );
}

const createPause = (): SettingsPause => ({ ...newPauseDraft(), key: newPauseKey() });

export function SettingsModal({ isOpen, onClose }: SettingsModalProps) {
  const { user, setUser } = useUser();
  const [dayStart, setDayStart] = useState(DEFAULT_DAY_START);
  const [dayEnd, setDayEnd] = useState(DEFAULT_DAY_END);
  const [pauses, setPauses] = useState<SettingsPause[]>([]);
  const [storedPauses, setStoredPauses] = useState<Routine[]>([]);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [timerMode, setTimerMode] = useState<TimerSecondsDisplay>(getTimerSecondsDisplay);

  const load = useSettingsLoad({
    isOpen,
    saving,
    profile: user,
    onOpened: () => {
      setTimerMode(getTimerSecondsDisplay());
      setError(null);
    },
    onLoaded: (loaded) => {
      setStoredPauses(loaded.storedPauses);
      setPauses(loaded.pauses);
      setDayStart(loaded.dayStart);
      setDayEnd(loaded.dayEnd);
    },
    onFailed: setError,
  });

  const retryLoad = () => {
    setError(null);
    load.retry();
  };

  const chooseTimerMode = (mode: TimerSecondsDisplay) => {
    setTimerMode(mode);
    setTimerSecondsDisplay(mode);
  };

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      if (
        dayStart !== (user?.startTime || DEFAULT_DAY_START) ||
        dayEnd !== (user?.endTime || DEFAULT_DAY_END)
      ) {
        const saved = await userService.updateMe({ startTime: dayStart, endTime: dayEnd });
        load.holdsWindowOf(saved);
        setUser(saved);
      }
      await savePauses(pauses, storedPauses, {
        deleted: (id) => setStoredPauses((stored) => stored.filter((routine) => routine.id !== id)),
        created: (key, routine) => {
          setPauses((list) =>
            list.map((pause) => (pause.key === key ? { ...pause, id: routine.id } : pause)),
          );
          setStoredPauses((stored) => [...stored, routine]);
        },
        updated: (routine) =>
          setStoredPauses((stored) => stored.map((held) => (held.id === routine.id ? routine : held))),
      });
      onClose();
    } catch (failure) {
      setError(reasonOrFallback(failure, 'Erro ao salvar configurações'));
    } finally {
      setSaving(false);
    }
  };

  const footer = (
    <div className="-mx-6 mt-2 flex justify-end gap-2 border-t border-gray-800 px-6 pt-4">
      <button
        type="button"
        onClick={onClose}
        disabled={saving}
        className="rounded-lg px-4 py-2 text-sm text-gray-300 hover:bg-gray-800 disabled:opacity-50 transition-colors"
      >
        Cancelar
      </button>
      <button
        type="button"
        onClick={() => void save()}
        // Nothing is saved that the dialog did not load.
        disabled={saving || load.loading || !load.loaded}
        className="inline-flex items-center gap-2 rounded-lg bg-white px-4 py-2 text-sm font-semibold text-gray-900 hover:bg-gray-100 disabled:opacity-50 transition-colors"
      >
        {saving && <SpinnerIcon />}
        {saving ? 'Salvando' : 'Salvar'}
      </button>
    </div>
  );

  return (
    <Modal isOpen={isOpen} onClose={onClose} title="Configurações" size="md" footer={footer}>
      {load.loading ? (
        <p className="py-8 text-center text-sm text-gray-400">Carregando…</p>
      ) : (
        <>
          {load.loaded && (
            <>
              <Section heading="Janela do dia" text="Nada será agendado fora dessa janela.">
                <div className="flex items-center gap-2">
                  <TimePicker value={dayStart} onChange={setDayStart} />
                  <span className="text-gray-500">—</span>
                  <TimePicker value={dayEnd} onChange={setDayEnd} />
                </div>
              </Section>
              <Section
                heading="Intervalos de pausa"
                text="Janelas em que nada será agendado, a menos que você peça explicitamente."
              >
                <PauseListEditor
                  pauses={pauses}
                  onChange={setPauses}
                  weekdaySize="sm"
                  emptyText="Nenhuma pausa cadastrada."
                  createPause={createPause}
                />
              </Section>
            </>
          )}
          <Section heading="Timer" text="Quando exibir os segundos na janela do timer.">
            <TimerModeControl value={timerMode} onChange={chooseTimerMode} />
          </Section>
          {error && <ErrorBox className="mb-4">{error}</ErrorBox>}
          {!load.loaded && (
            <button
              type="button"
              onClick={retryLoad}
              className="mb-4 rounded-lg border border-gray-700 px-3 py-1.5 text-sm text-gray-200 hover:bg-gray-800 transition-colors"
            >
              Tentar novamente
            </button>
          )}
        </>
      )}
    </Modal>
  );
}
