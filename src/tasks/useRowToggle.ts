import { useCallback, useEffect, useRef, useState } from 'react';
import type { Quality, Task } from '../domain/types';
import { todayKey } from '../lib/dayKeys';
import { useAppStore } from '../store/appStore';
import { asksQuality } from './completionFlow';

export const ALREADY_NOTE_MS = 2500;

/** The row's own toggle: reopen, streak check-in with its "already" note, or completion with the row's prompt. */
export function useRowToggle(task: Task) {
  const [prompting, setPrompting] = useState(false);
  const [already, setAlready] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);

  const toggle = useCallback(() => {
    const store = useAppStore.getState();
    if (task.status === 'done') {
      store.reopenTask(task.id);
      return;
    }
    if (task.kind === 'streak') {
      if (store.checkInStreak(task.id)) return;
      const key = todayKey(store.settings.dayStartHour);
      if (Array.isArray(task.checkIns) && task.checkIns.includes(key) && !timer.current) {
        setAlready(true);
        timer.current = setTimeout(() => {
          timer.current = null;
          setAlready(false);
        }, ALREADY_NOTE_MS);
      }
      return;
    }
    if (asksQuality(task, store.settings.qualityPromptEnabled)) setPrompting(true);
    else store.completeTask(task.id);
  }, [task]);

  const settle = useCallback(
    (quality?: Quality) => {
      setPrompting(false);
      useAppStore.getState().completeTask(task.id, quality);
    },
    [task.id],
  );

  return { toggle, prompting, settle, already };
}
