/** One stage of the shown plan: its mark, title, lock, bonus, progress, held XP, menu and tasks. */
import { Fragment, useState } from 'react';
import { motion } from 'motion/react';
import { useNavigate } from 'react-router';
import { XPBadge } from '../../components/controls/indicators';
import { panelEnter } from '../../components/controls/OptionPicker';
import { Icon } from '../../components/Icon';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { plainButton } from '../../components/motion';
import { Border, FloatSurface, Functional, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Stage, Task } from '../../domain/types';
import { formatDueDate } from '../../lib/dateText';
import type { Progress } from '../../rules/progress';
import { TaskCard } from '../../tasks/TaskCard';
import { RowDivider } from '../../tasks/TaskGroup';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import { validInstant } from './goalModel';
import { LabelledProgress } from './parts';

export interface MilestoneProps {
  goalId: string;
  stage: Stage;
  title: string;
  tasks: readonly Task[];
  progress: Progress | null;
  locked: boolean;
  heldXp: number;
  goalActive: boolean;
  menuOpen: boolean;
  onMenu: () => void;
  onClose: () => void;
  onAddTask: () => void;
  onDelete: () => void;
}

function Mark({ stage }: { stage: Stage }) {
  const accent = useAccent();
  if (stage.status === 'completed') return <Icon name="check_circle" size={18} weight={400} color={Functional.success} style={{ fontVariationSettings: "'FILL' 1" }} />;
  return <span aria-hidden style={{ width: 12, height: 12, borderRadius: 8, background: stage.status === 'active' ? accent.primary : Border.hover }} />;
}

function MenuItem({ label, danger, onPress }: { label: string; danger?: boolean; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      role="menuitem"
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, width: '100%', minHeight: 36, padding: '0 12px', borderRadius: 8, display: 'flex', alignItems: 'center', background: hover ? Surface.hover : 'transparent', fontSize: 15, lineHeight: '20px', color: danger ? Functional.danger : TextColor.primary }}
    >
      {label}
    </button>
  );
}

export function StageMilestone(p: MilestoneProps) {
  const locale = useLocale();
  const navigate = useNavigate();
  const t = GOAL_DETAIL_TEXTS[locale];
  const [hover, setHover] = useState(false);
  const [menuHover, setMenuHover] = useState(false);
  const completed = p.stage.status === 'completed';
  const deadline = validInstant(p.stage.deadline);
  const bonus = Number.isFinite(p.stage.bonusXp) ? p.stage.bonusXp : 0;
  const act = (fn: () => void) => () => {
    p.onMenu();
    fn();
  };
  return (
    <div data-stage={p.stage.id} data-status={p.stage.status} style={{ display: 'flex', flexDirection: 'column', gap: 10, padding: 14, position: 'relative', zIndex: p.menuOpen ? 20 : undefined }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, opacity: p.locked ? 0.5 : 1 }}>
        <button
          type="button"
          data-testid="stage-open"
          onClick={() => navigate(`/goals/${p.goalId}/stages/${p.stage.id}`)}
          onPointerEnter={() => setHover(true)}
          onPointerLeave={() => setHover(false)}
          style={{ ...plainButton, flex: 1, minWidth: 0, display: 'flex', alignItems: 'center', gap: 12, padding: 8, margin: -8, borderRadius: 10, background: hover ? Surface.hover : 'transparent' }}
        >
          <span style={{ width: 12, display: 'flex', justifyContent: 'center', flexShrink: 0 }}>
            <Mark stage={p.stage} />
          </span>
          <span style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 2 }}>
            <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: completed ? TextColor.secondary : TextColor.primary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' }}>{p.title}</span>
            {p.locked || deadline ? (
              <span style={{ display: 'flex', flexWrap: 'wrap', gap: 12, fontSize: 13, lineHeight: '17px', color: TextColor.secondary }}>
                {p.locked ? <span>{t.tooEarly}</span> : null}
                {deadline ? <span>{t.due(formatDueDate(deadline, locale))}</span> : null}
              </span>
            ) : null}
          </span>
          {bonus > 0 ? (
            <span style={{ opacity: completed ? 0.6 : 1, flexShrink: 0 }}>
              <XPBadge xp={bonus} />
            </span>
          ) : null}
        </button>
        {p.goalActive && !completed ? (
          <div data-stage-menu="" style={{ position: 'relative', flexShrink: 0 }}>
            <button
              type="button"
              aria-label={t.actions}
              aria-expanded={p.menuOpen}
              aria-haspopup="menu"
              onClick={p.onMenu}
              onPointerEnter={() => setMenuHover(true)}
              onPointerLeave={() => setMenuHover(false)}
              style={{ ...plainButton, width: 32, height: 32, borderRadius: 16, display: 'flex', alignItems: 'center', justifyContent: 'center', background: menuHover || p.menuOpen ? Surface.hover : 'transparent' }}
            >
              <Icon name="more_horiz" size={18} color={TextColor.secondary} />
            </button>
            {p.menuOpen ? (
              <DropdownLayer>
                <motion.div role="menu" {...panelEnter} style={{ ...FloatSurface, position: 'absolute', top: 34, right: 0, width: 200, padding: 4, boxSizing: 'border-box', zIndex: 50, transformOrigin: 'top right' }}>
                  <MenuItem label={t.closeStage} onPress={act(p.onClose)} />
                  <MenuItem label={t.addTask} onPress={act(p.onAddTask)} />
                  <MenuItem label={t.deleteStage} danger onPress={act(p.onDelete)} />
                </motion.div>
              </DropdownLayer>
            ) : null}
          </div>
        ) : null}
      </div>
      {p.progress ? (
        <LabelledProgress percent={p.progress.percent} done={completed} detail={t.doneOfTasks(p.progress.doneCount, p.progress.totalCount, p.progress.unit)} />
      ) : null}
      {p.heldXp > 0 ? (
        <div data-testid="stage-held" style={{ display: 'flex', gap: 5, fontSize: 13, lineHeight: '17px', color: Functional.xpGold }}>
          <span>{t.held}</span>
          <span style={{ fontWeight: 600 }}>{p.heldXp} XP</span>
        </div>
      ) : null}
      {p.tasks.length > 0 ? (
        <div style={{ margin: '0 -14px -14px' }}>
          {p.tasks.map((task) => (
            <Fragment key={task.id}>
              <RowDivider />
              <TaskCard task={task} grouped />
            </Fragment>
          ))}
        </div>
      ) : null}
    </div>
  );
}
