/** One goal in the goals list: title, sphere, difficulty, deadline, bonus and progress. */
import { useState } from 'react';
import type { Goal } from '../../domain/types';
import { NoDeadline, ProgressBar, ProgressLabel, XPBadge } from '../../components/controls/indicators';
import { Dot, sphereColour } from '../../components/controls/SpherePicker';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Functional, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { DIFFICULTY_LABELS } from '../../lib/constants';
import { formatDueDate } from '../../lib/dateText';
import { useAppStore } from '../../store/appStore';
import { knownDifficulty, safeGoalProgress, titleOr, validDate, wholeXp } from './goalFields';
import { GOAL_CARD_TEXTS } from './goals.texts';

const meta = { fontSize: 13, lineHeight: '17px', color: TextColor.secondary } as const;

export function GoalCard({ goal, onPress }: { goal: Goal; onPress?: () => void }) {
  const locale = useLocale();
  const t = GOAL_CARD_TEXTS[locale];
  const sphere = useAppStore((s) => s.spheres.find((sp) => sp.id === goal.primarySphereId));
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const [hover, setHover] = useState(false);
  const progress = safeGoalProgress(goal, plans, stages, tasks, locale);
  const done = goal.status === 'completed' || progress.percent >= 100;
  const deadline = validDate(goal.deadline);
  const difficulty = knownDifficulty(goal.difficulty);
  const bonus = wholeXp(goal.bonusXp);
  const description = typeof goal.description === 'string' ? goal.description.trim() : '';

  const body = (
    <>
      <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 10 }}>
        <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'flex-start', gap: 8 }}>
          <div style={{ flex: '1 1 200px', minWidth: 0, display: 'flex', flexDirection: 'column', gap: 2 }}>
            <span data-goal-title="" style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: TextColor.primary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' }}>
              {titleOr(goal.title, t.untitled)}
            </span>
            {description ? (
              <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{description}</span>
            ) : null}
            <span style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', columnGap: 12, rowGap: 2 }}>
              {sphere ? (
                <span style={{ ...meta, display: 'inline-flex', alignItems: 'center', gap: 6 }}>
                  <Dot colour={sphereColour(sphere.colorKey)} />
                  {sphere.name}
                </span>
              ) : null}
              {difficulty ? <span style={meta}>{DIFFICULTY_LABELS[locale][difficulty]}</span> : null}
              {deadline ? <span style={meta}>{t.due(formatDueDate(deadline, locale))}</span> : <NoDeadline />}
            </span>
          </div>
          {bonus > 0 ? (
            <span style={{ marginLeft: 'auto', color: TextColor.secondary }}>
              <XPBadge xp={bonus} trailingWord={t.bonus} />
            </span>
          ) : null}
        </div>
        <ProgressBar
          percent={progress.percent}
          done={done}
          label={
            <ProgressLabel
              percent={progress.percent}
              percentColor={done ? Functional.success : TextColor.primary}
              detailColor={TextColor.secondary}
              detail={progress.totalCount > 0 ? t.doneOf(progress.doneCount, progress.totalCount, progress.unit) : undefined}
            />
          }
        />
      </div>
      {onPress ? <Icon name="chevron_right" size={14} color={TextColor.dim} /> : null}
    </>
  );
  const row = { display: 'flex', alignItems: 'center', gap: 8, padding: 14, width: '100%', boxSizing: 'border-box' as const, textAlign: 'left' as const };
  if (!onPress) {
    return (
      <div data-goal-card={goal.id} data-done={done || undefined} style={{ ...row, background: Surface.card }}>
        {body}
      </div>
    );
  }
  return (
    <button
      type="button"
      data-goal-card={goal.id}
      data-done={done || undefined}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, ...row, background: hover ? Surface.hover : Surface.card }}
    >
      {body}
    </button>
  );
}
