/** The guide's worked example: one goal with its plan, stages, tasks, a habit and a reward. */
import { Fragment } from 'react';
import { DifficultyBadge, ProgressBar, XPBadge } from '../../components/controls/indicators';
import { Border, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { GUIDE } from '../../i18n/guide';
import { knownDifficulty } from '../goals/goalFields';

export function Showcase() {
  const s = GUIDE[useLocale()].showcase;
  return (
    <div data-testid="guide-showcase" style={{ background: Surface.card, borderRadius: Radius.card, padding: 16, display: 'flex', flexDirection: 'column', gap: 16 }}>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
        <span style={{ ...Typography.h2, color: TextColor.primary }}>{s.goalTitle}</span>
        <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{`${s.sphere} · ${s.deadline}`}</span>
      </div>
      <ProgressBar percent={s.percent} done={s.percent >= 100} />
      <span style={{ ...Typography.h3, color: TextColor.primary }}>{s.planTitle}</span>
      {s.stages.map((stage) => (
        <div key={stage.title} style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          <span style={{ ...Typography.bodyMed, color: TextColor.primary }}>{stage.title}</span>
          <ProgressBar percent={stage.percent} done={stage.percent >= 100} />
          <div>
            {stage.tasks.map((task, i) => (
              <Fragment key={task.title}>
                {i > 0 ? <div role="separator" style={{ height: 1, background: Border.hairline }} /> : null}
                <div style={{ minHeight: 44, padding: '6px 0', boxSizing: 'border-box', display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
                  <span style={{ flex: '1 1 140px', minWidth: 140, fontSize: 15, lineHeight: '20px', color: TextColor.primary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden' }}>{task.title}</span>
                  {knownDifficulty(task.difficulty) ? <DifficultyBadge difficulty={knownDifficulty(task.difficulty)!} /> : null}
                  <XPBadge xp={task.xp} />
                </div>
              </Fragment>
            ))}
          </div>
        </div>
      ))}
      <div style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
        <span style={{ ...Typography.body, color: TextColor.secondary }}>{s.habit}</span>
        <span style={{ ...Typography.body, color: TextColor.secondary }}>{s.reward}</span>
      </div>
      <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{s.caption}</span>
    </div>
  );
}
