// The page of the focus window: counts down the active task, and after a completion offers the
// next task of the day. Its whole input is the active-task record both windows share.
import { useCallback, useRef } from 'react';
import { useAuth } from '../../account/AuthProvider';
import { taskWindowService } from '../taskWindowService';
import { EmptyTimerCard } from './EmptyTimerCard';
import { NextTaskCard } from './NextTaskCard';
import { TimerView } from './TimerView';
import { useActiveTaskReader } from './useActiveTaskReader';
import { useNextTaskOffer } from './useNextTaskOffer';
import { useTaskCompletion } from './useTaskCompletion';
import { useTimerControls } from './useTimerControls';
import { useTransparentPage } from './useTransparentPage';

export function TaskWindowPage() {
  useTransparentPage();
  const lastSentHeight = useRef(0);
  const offer = useNextTaskOffer();
  const { forget } = offer;
  const onOtherTask = useCallback(() => forget(), [forget]);
  const { user } = useAuth();
  const view = useActiveTaskReader(onOtherTask, user?.id ?? null);
  const controls = useTimerControls(view);
  const completion = useTaskCompletion(view.record, view.show, offer.offer);
  const { record } = view;

  if (!record) return <EmptyTimerCard lastSentHeight={lastSentHeight} />;

  if (record.status === 'Completed' && offer.next && offer.showing) {
    return (
      <NextTaskCard
        next={offer.next}
        starting={offer.starting}
        lastSentHeight={lastSentHeight}
        onStart={() => void offer.start(record, view.show)}
        onWait={() => void offer.wait()}
      />
    );
  }

  return (
    <TimerView
      record={record}
      remainingMs={view.remainingMs}
      displayMode={view.displayMode}
      completing={completion.completing}
      completionFailed={completion.failed}
      lastSentHeight={lastSentHeight}
      onClose={() => void taskWindowService.closeTaskWindow()}
      onPauseOrResume={controls.pauseOrResume}
      onRestart={controls.restart}
      onExtend={controls.extend}
      onComplete={() => void completion.complete()}
    />
  );
}
