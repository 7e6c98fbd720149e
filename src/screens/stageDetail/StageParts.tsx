/** The stage's header, its tasks and, while it can be managed, the side column that closes, extends or deletes it. */
import { XPBadge } from '../../components/controls/indicators';
import { EmptyState } from '../../components/EmptyState';
import { Functional, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Stage, Task } from '../../domain/types';
import { STAGE_METHOD } from '../../i18n/help';
import { formatDueDate } from '../../lib/dateText';
import type { Progress } from '../../rules/progress';
import { validInstant } from '../goalDetail/goalModel';
import { TitleRow } from '../goalDetail/HeaderCard';
import { AccentButton, ActionCard, LabelledProgress, TaskRows, card } from '../goalDetail/parts';
import { STAGE_DETAIL_TEXTS } from './stageDetail.texts';

const meta = { fontSize: 13, lineHeight: '17px', color: TextColor.secondary } as const;

export function StageHeader({ stage, title, locked, progress, onEdit }: { stage: Stage; title: string; locked: boolean; progress: Progress | null; onEdit: () => void }) {
  const locale = useLocale();
  const t = STAGE_DETAIL_TEXTS[locale];
  const completed = stage.status === 'completed';
  const deadline = validInstant(stage.deadline);
  const bonus = Number.isFinite(stage.bonusXp) ? stage.bonusXp : 0;
  const hasMeta = completed || locked || deadline !== null || bonus > 0;
  return (
    <section data-testid="stage-header" style={{ ...card, padding: 14, display: 'flex', flexDirection: 'column', gap: 12 }}>
      <TitleRow title={title} description={stage.description} editLabel={t.editStage} onEdit={onEdit} />
      {hasMeta ? (
        <div data-testid="stage-meta" style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12 }}>
          {completed ? <span style={{ ...meta, color: Functional.success }}>{t.completed}</span> : null}
          {locked ? <span style={meta}>{t.tooEarly}</span> : null}
          {deadline ? <span style={meta}>{t.due(formatDueDate(deadline, locale))}</span> : null}
          {bonus > 0 ? <XPBadge xp={bonus} /> : null}
        </div>
      ) : null}
      {progress ? (
        <LabelledProgress large percent={progress.percent} done={completed} detailColor={TextColor.secondary} detail={t.ofTasks(progress.doneCount, progress.totalCount, progress.unit)} />
      ) : null}
    </section>
  );
}

export function StageTasks({ tasks, manageable, onAddTask }: { tasks: readonly Task[]; manageable: boolean; onAddTask: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const t = STAGE_DETAIL_TEXTS[locale];
  if (tasks.length === 0) {
    return (
      <EmptyState icon="checklist" title={t.noTasksTitle} subtitle={STAGE_METHOD[locale].emptyStage} actionLabel={manageable ? t.addTask : undefined} onAction={manageable ? onAddTask : undefined} accent={accent.primary} />
    );
  }
  return (
    <div data-testid="stage-tasks">
      <TaskRows tasks={tasks} />
    </div>
  );
}

export function StageSide({ ready, onClose, onAddTask, onDelete }: { ready: boolean; onClose: () => void; onAddTask: () => void; onDelete: () => void }) {
  const t = STAGE_DETAIL_TEXTS[useLocale()];
  return (
    <>
      {ready ? (
        <p data-testid="ready-note" style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, margin: '0 4px' }}>
          {t.readyToClose}
        </p>
      ) : null}
      <AccentButton label={t.closeStage} onPress={onClose} filled={ready} height={44} weight={600} testId="close-stage" />
      <ActionCard
        label={t.actions}
        items={[
          { label: t.addTask, tone: 'accent', onPress: onAddTask },
          { label: t.deleteStage, tone: 'danger', onPress: onDelete },
        ]}
      />
    </>
  );
}
