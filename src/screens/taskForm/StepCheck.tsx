/** "Is this a real step?": the step checklist for a single task. */
import { CheckList } from '../../components/controls/CheckList';
import { useLocale } from '../../components/useFrameSettings';
import { checkStep, stepCheckTone } from '../../rules/checklists';
import { TASK_FORM_TEXTS } from './taskForm.texts';
import { readTypedTime, type FormState } from './taskFormModel';

export function StepCheck({ form, onToggle }: { form: FormState; onToggle: (id: string) => void }) {
  const t = TASK_FORM_TEXTS[useLocale()];
  const items = checkStep({ linked: form.link !== 'none', difficulty: form.difficulty, hasWhen: readTypedTime(form.deadlineText) !== null, confirmed: form.confirmed });
  const tone = stepCheckTone(items);
  return (
    <CheckList
      title={t.stepCheck}
      verdict={t.stepVerdict[tone]}
      tone={tone}
      items={items.map((i) => ({ id: i.id, ok: i.ok, manual: i.manual, label: t.step[i.id].label, hint: t.step[i.id].hint }))}
      onToggle={onToggle}
    />
  );
}
