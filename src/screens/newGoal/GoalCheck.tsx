/** The goal check beside the fields: five items and a verdict. */
import { CheckList, type CheckTone } from '../../components/controls/CheckList';
import { useLocale } from '../../components/useFrameSettings';
import type { CheckItem, GoalCheckId, GoalVerdict } from '../../rules/checklists';
import { CoachView } from '../../tour/coachTarget';
import { NEW_GOAL_TEXTS } from './newGoal.texts';

const TONE: Record<GoalVerdict, CheckTone> = { ready: 'good', sharpen: 'fair', vague: 'weak' };

export function GoalCheck({ items, verdict, onToggle }: { items: readonly CheckItem<GoalCheckId>[]; verdict: GoalVerdict; onToggle: (id: string) => void }) {
  const t = NEW_GOAL_TEXTS[useLocale()];
  return (
    <CoachView target="goalForm.check">
      <CheckList
        title={t.goalCheck}
        verdict={t.verdict[verdict]}
        tone={TONE[verdict]}
        items={items.map((i) => ({ id: i.id, ok: i.ok, manual: i.manual, label: t.check[i.id].label, hint: t.check[i.id].hint }))}
        onToggle={onToggle}
      />
    </CoachView>
  );
}
