/** The shown goals, one section per sphere group. */
import { Fragment } from 'react';
import { useNavigate } from 'react-router';
import { Dot, sphereColour } from '../../components/controls/SpherePicker';
import { SectionHeader } from '../../components/settingsRows';
import { Border, Radius, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { CoachView } from '../../tour/coachTarget';
import { useTourStore } from '../../tour/tourStore';
import { GoalCard } from './GoalCard';
import type { GoalGroup } from './goalLists';
import { GOALS_TEXTS } from './goals.texts';

export function GoalGroups({ groups }: { groups: readonly GoalGroup[] }) {
  const locale = useLocale();
  const t = GOALS_TEXTS[locale];
  const navigate = useNavigate();
  const tourGoalId = useTourStore((s) => s.run?.ctx.goalId);
  return (
    <>
      {groups.map((group) => (
        <section key={group.key ?? '\u0000none'} data-goal-group={group.key ?? ''} style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          <div style={{ display: 'flex', alignItems: 'center', gap: 4, paddingLeft: 4 }}>
            <Dot colour={group.sphere ? sphereColour(group.sphere.colorKey) : TextColor.dim} />
            <SectionHeader title={group.sphere ? group.sphere.name : t.noSphere} count={group.goals.length} />
          </div>
          <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
            {group.goals.map((goal, i) => (
              <Fragment key={goal.id}>
                {i > 0 ? <div role="separator" style={{ height: 1, background: Border.hairline, marginLeft: 14 }} /> : null}
                {goal.id === tourGoalId && goal.status === 'active' ? (
                  <CoachView target="goals.row">
                    <GoalCard goal={goal} onPress={() => navigate(`/goals/${goal.id}`)} />
                  </CoachView>
                ) : (
                  <GoalCard goal={goal} onPress={goal.status === 'active' ? () => navigate(`/goals/${goal.id}`) : undefined} />
                )}
              </Fragment>
            ))}
          </div>
        </section>
      ))}
    </>
  );
}
