/** The one row that shows a task wherever tasks are listed. */
import { memo, useEffect, useRef } from 'react';
import { useNavigate } from 'react-router';
import type { Task } from '../domain/types';
import { Checkbox } from '../components/controls/Checkbox';
import { SphereDot, XPBadge } from '../components/controls/indicators';
import { Dialog } from '../components/layers/Dialog';
import { plainButton } from '../components/motion';
import { Duration, TextColor, Typography } from '../components/tokens';
import { useLocale } from '../components/useFrameSettings';
import { DIFFICULTY_LABELS } from '../lib/constants';
import { useTodayKey } from '../lib/useTodayKey';
import { useDevicePrefs } from '../platform/useDevicePrefs';
import { useAppStore } from '../store/appStore';
import { taskDeadlineLabel } from './deadlineLabel';
import { QualityButtons } from './QualityButtons';
import { StreakProgress } from './StreakProgress';
import { rowClass } from './taskCardStyles';
import { TASK_ROW_TEXTS } from './taskRow.texts';
import { useRowToggle } from './useRowToggle';

export interface TaskCardProps {
  task: Task;
  /** Replaces the row's own toggle (the host screen's completion flow). */
  onToggle?: (task: Task) => void;
  /** Inside a grouped list card: square corners. */
  grouped?: boolean;
}

const metaText = { fontSize: 13, lineHeight: '17px', color: TextColor.secondary } as const;

/** Runs the success flash when the task turns done while the row is shown. */
function useCompletionFlash(done: boolean) {
  const layer = useRef<HTMLDivElement>(null);
  const wasDone = useRef(done);
  useEffect(() => {
    if (done && !wasDone.current) {
      const rise = Duration.fast;
      const fall = 2 * Duration.slow;
      layer.current?.animate([{ opacity: 0 }, { opacity: 1, offset: rise / (rise + fall) }, { opacity: 0 }], { duration: rise + fall, easing: 'ease-out' });
    }
    wasDone.current = done;
  }, [done]);
  return layer;
}

export const TaskCard = memo(function TaskCard({ task, onToggle, grouped }: TaskCardProps) {
  const locale = useLocale();
  const navigate = useNavigate();
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const clock = useDevicePrefs((s) => s.timeFormat);
  const today = useTodayKey(dayStartHour);
  const own = useRowToggle(task);
  const done = task.status === 'done';
  const flash = useCompletionFlash(done);
  const texts = TASK_ROW_TEXTS[locale];
  const title = typeof task.title === 'string' && task.title.trim() ? task.title : texts.untitled;
  const label = taskDeadlineLabel(task, { dayStartHour, todayKey: today, locale, clock });
  const difficulty = DIFFICULTY_LABELS[locale][task.difficulty] as string | undefined;
  const toggle = () => (onToggle ? onToggle(task) : own.toggle());

  return (
    <div data-task-row={task.id} data-done={done ? '' : undefined} data-grouped={grouped ? '' : undefined} className={rowClass.row}>
      <div className={rowClass.check}>
        <Checkbox checked={done} onPress={toggle} label={title} size={20} />
      </div>
      <button type="button" onClick={() => navigate(`/tasks/${task.id}`)} className={rowClass.body}>
        <span className={rowClass.title}>{title}</span>
        {task.sphereId || difficulty || label ? (
          <span className={rowClass.meta}>
            <SphereDot sphereId={task.sphereId} labelStyle={metaText} />
            {difficulty ? <span className={rowClass.metaText}>{difficulty}</span> : null}
            {label ? (
              <span data-tone={label.tone} className={rowClass.metaText}>
                {label.text}
              </span>
            ) : null}
          </span>
        ) : null}
        {task.kind === 'streak' && (task.targetCount ?? 0) > 0 ? <StreakProgress task={task} /> : null}
        {own.already ? <span role="status" style={{ ...Typography.caption, color: TextColor.muted }}>{texts.alreadyToday}</span> : null}
      </button>
      <div className={rowClass.xp}>
        <XPBadge xp={Number.isFinite(task.xp) ? task.xp : 0} />
      </div>
      <div ref={flash} aria-hidden data-flash="" className={rowClass.flash} />
      {/* Mounted only while asking: a long list then carries no dialog machinery per row. */}
      {own.prompting ? (
        <Dialog visible onDismiss={() => undefined} label={texts.howDidItGo}>
          <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 16 }}>
            <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{texts.howDidItGo}</h3>
            <QualityButtons onChoose={(q) => own.settle(q)} />
            <button type="button" onClick={() => own.settle()} style={{ ...plainButton, padding: 4, fontSize: 13, lineHeight: '18px', color: TextColor.muted }}>
              {texts.skip}
            </button>
          </div>
        </Dialog>
      ) : null}
    </div>
  );
});
