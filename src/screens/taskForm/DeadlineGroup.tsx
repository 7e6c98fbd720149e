/** The deadline field with its two quick chips. */
import { useState, type Dispatch } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { DateField } from '../../components/dateField/DateField';
import { useLocale } from '../../components/useFrameSettings';
import { formatHm } from '../../lib/timeOfDay';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { Cell, Group, QuickChip } from './formParts';
import { TASK_FORM_TEXTS } from './taskForm.texts';
import { quickDeadline, type FormAction, type FormState } from './taskFormModel';

export function DeadlineGroup({ form, dispatch }: { form: FormState; dispatch: Dispatch<FormAction> }) {
  const t = TASK_FORM_TEXTS[useLocale()];
  const clock = useDevicePrefs((s) => s.timeFormat);
  const [picking, setPicking] = useState(false);
  const set = (deadlineText: string) => dispatch({ type: 'set', patch: { deadlineText } });
  return (
    <Group raised={picking}>
      <Cell>
        <FieldLabel label={t.deadline} optional />
        <DateField includeTime value={form.deadlineText} onChangeText={set} onOpenChange={setPicking} />
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6 }}>
          <QuickChip label={t.todayPlus2h} onPress={() => set(quickDeadline('plus2h'))} />
          <QuickChip label={t.tomorrowNoon(formatHm('12:00', clock))} onPress={() => set(quickDeadline('tomorrowNoon'))} />
        </div>
      </Cell>
    </Group>
  );
}
