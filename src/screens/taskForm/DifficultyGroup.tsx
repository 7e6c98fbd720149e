/** Difficulty, and the XP that follows it until typed by hand. */
import type { Dispatch } from 'react';
import { DIFFICULTIES } from '../../domain/types';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { SegmentedPills } from '../../components/controls/Segmented';
import { Difficulty } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { DIFFICULTY_LABELS } from '../../lib/constants';
import { Cell, Group, Hint, LineRow, NumberBox } from './formParts';
import { TASK_FORM_TEXTS } from './taskForm.texts';
import { parseXp, type FormAction, type FormState } from './taskFormModel';

export function DifficultyGroup({ form, dispatch }: { form: FormState; dispatch: Dispatch<FormAction> }) {
  const locale = useLocale();
  const t = TASK_FORM_TEXTS[locale];
  const xpHint = form.kind === 'streak' ? t.xpHintStreak : parseXp(form.xpText) === 0 ? t.xpHintZero : t.xpHintAuto;
  return (
    <Group>
      <Cell coach="taskForm.difficulty">
        <FieldLabel label={t.difficulty} help="difficulty" />
        <SegmentedPills
          options={DIFFICULTIES.map((d) => ({ key: d, label: DIFFICULTY_LABELS[locale][d], color: Difficulty[d] }))}
          value={form.difficulty}
          onChange={(difficulty) => dispatch({ type: 'difficulty', difficulty })}
        />
        {form.difficulty === 'epic' ? <Hint lineHeight={17}>{t.epicHint}</Hint> : null}
      </Cell>
      <LineRow>
        <span style={{ display: 'flex', flexDirection: 'column', gap: 2, flex: '1 1 200px' }}>
          <FieldLabel label="XP" optional xpGuide />
          <Hint>{xpHint}</Hint>
        </span>
        <NumberBox value={form.xpText} onChange={(text) => dispatch({ type: 'xp', text })} placeholder="0" label="XP" />
      </LineRow>
    </Group>
  );
}
