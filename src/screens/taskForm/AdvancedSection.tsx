/** The folded section: start, time estimate, priority and notes. */
import { useState, type Dispatch } from 'react';
import { motion } from 'motion/react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { SegmentedPills } from '../../components/controls/Segmented';
import { DateField } from '../../components/dateField/DateField';
import { Icon } from '../../components/Icon';
import { PressableScale, RevealView } from '../../components/motion';
import { Border, Functional, Spring, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { TaskPriority } from '../../domain/types';
import { PRIORITY_LABELS } from '../tasks/tasks.texts';
import { Cell, Group, LineRow, NumberBox, PLAIN_FIELD_CLASS, useGrowingHeight } from './formParts';
import { TASK_FORM_TEXTS } from './taskForm.texts';
import type { FormAction, FormState } from './taskFormModel';

export function AdvancedSection({ form, dispatch }: { form: FormState; dispatch: Dispatch<FormAction> }) {
  const locale = useLocale();
  const accent = useAccent();
  const t = TASK_FORM_TEXTS[locale];
  const priorities = PRIORITY_LABELS[locale];
  const [picking, setPicking] = useState(false);
  const colours: Record<TaskPriority, string> = { low: TextColor.secondary, normal: accent.primary, high: Functional.danger };
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
      <PressableScale
        aria-expanded={form.advancedOpen}
        onClick={() => dispatch({ type: 'toggleAdvanced' })}
        scaleTo={0.98}
        style={{ display: 'flex', alignItems: 'center', gap: 10, minHeight: 32 }}
      >
        <motion.span animate={{ rotate: form.advancedOpen ? 90 : 0 }} transition={{ type: 'spring', ...Spring.snappy }} style={{ display: 'flex' }}>
          <Icon name="chevron_right" size={12} color={TextColor.secondary} />
        </motion.span>
        <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: TextColor.primary }}>{t.advanced}</span>
        <span aria-hidden style={{ flex: 1, height: 1, background: Border.hairline }} />
      </PressableScale>
      {form.advancedOpen ? (
        <RevealView fromY={-6} style={{ position: 'relative', zIndex: picking ? 30 : undefined }}>
          <Group>
            <Cell>
              <FieldLabel label={t.start} optional />
              <DateField includeTime value={form.startText} onChangeText={(startText) => dispatch({ type: 'set', patch: { startText } })} onOpenChange={setPicking} />
            </Cell>
            <LineRow>
              <FieldLabel label={t.timeEstimate} optional />
              <NumberBox value={form.estimateText} onChange={(estimateText) => dispatch({ type: 'set', patch: { estimateText } })} placeholder={t.estimatePlaceholder} label={t.timeEstimate} />
            </LineRow>
            <Cell>
              <FieldLabel label={t.priority} />
              <SegmentedPills
                options={(['low', 'normal', 'high'] as const).map((p) => ({ key: p, label: priorities[p], color: colours[p] }))}
                value={form.priority}
                onChange={(priority) => dispatch({ type: 'set', patch: { priority } })}
              />
            </Cell>
            <Cell>
              <FieldLabel label={t.notes} optional />
              <GrowingNotes value={form.notes} label={t.notes} onChange={(notes) => dispatch({ type: 'set', patch: { notes } })} />
            </Cell>
          </Group>
        </RevealView>
      ) : null}
    </div>
  );
}

/** A multi-line field at least `min` high that grows with its content. */
export function GrowingNotes({ value, onChange, label, placeholder, min = 72 }: { value: string; onChange: (text: string) => void; label: string; placeholder?: string; min?: number }) {
  const ref = useGrowingHeight(min, [value]);
  return (
    <textarea
      ref={ref}
      aria-label={label}
      value={value}
      placeholder={placeholder}
      onChange={(e) => onChange(e.target.value)}
      className={PLAIN_FIELD_CLASS}
      style={{ minHeight: min, fontSize: 15, lineHeight: '22px', color: TextColor.primary, padding: 0, border: 'none', background: 'transparent', resize: 'none', overflow: 'hidden', width: '100%', fontFamily: 'inherit' }}
    />
  );
}
