/** Title, kind, and the kind's own settings: the streak target or the repeat rule. */
import type { Dispatch, RefObject } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { SegmentedPills } from '../../components/controls/Segmented';
import { TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { formatDateShort, weekdayShort } from '../../lib/dateText';
import { STREAK_CHECKIN_XP } from '../../rules/habits';
import { useAppStore } from '../../store/appStore';
import { Cell, DayChip, Group, Hint, NumberBox, PLAIN_FIELD_CLASS } from './formParts';
import { TASK_FORM_TEXTS } from './taskForm.texts';
import { firstOccurrence, parseStreakTarget, parseXp, readTypedTime, repeatRule, type FormAction, type FormState, type RepeatChoice } from './taskFormModel';

const MONTH_DAYS = Array.from({ length: 31 }, (_, i) => i + 1);

export function TitleGroup({ form, dispatch, titleRef }: { form: FormState; dispatch: Dispatch<FormAction>; titleRef: RefObject<HTMLInputElement | null> }) {
  const locale = useLocale();
  const t = TASK_FORM_TEXTS[locale];
  return (
    <Group>
      <Cell coach="taskForm.title">
        <FieldLabel label={t.titleLabel} required />
        <input
          ref={titleRef}
          type="text"
          aria-label={t.titleLabel}
          placeholder={t.titlePlaceholder}
          value={form.title}
          onChange={(e) => dispatch({ type: 'set', patch: { title: e.target.value } })}
          className={PLAIN_FIELD_CLASS}
          style={{ minHeight: 32, fontSize: 15, lineHeight: '22px', color: TextColor.primary, padding: 0, border: 'none', outline: 'none', background: 'transparent', width: '100%' }}
        />
      </Cell>
      <Cell>
        <FieldLabel label={t.typeLabel} help="taskType" />
        <SegmentedPills
          options={[
            { key: 'single' as const, label: t.kindSingle },
            { key: 'recurring' as const, label: t.kindRecurring },
            { key: 'streak' as const, label: t.kindStreak },
          ]}
          value={form.kind}
          onChange={(kind) => dispatch({ type: 'set', patch: { kind } })}
        />
      </Cell>
      {form.kind === 'streak' ? <StreakCell form={form} dispatch={dispatch} /> : null}
      {form.kind === 'recurring' ? <RepeatCell form={form} dispatch={dispatch} /> : null}
    </Group>
  );
}

function StreakCell({ form, dispatch }: { form: FormState; dispatch: Dispatch<FormAction> }) {
  const t = TASK_FORM_TEXTS[useLocale()];
  const target = parseStreakTarget(form.streakTargetText);
  return (
    <Cell>
      <FieldLabel label={t.streakTarget} required hint={t.streakTargetHint} />
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
        <NumberBox value={form.streakTargetText} onChange={(text) => dispatch({ type: 'set', patch: { streakTargetText: text } })} placeholder="20" label={t.streakTarget} />
        <SegmentedPills
          options={[
            { key: 'cumulative' as const, label: t.timesTotal },
            { key: 'consecutive' as const, label: t.consecutive },
          ]}
          value={form.streakMode}
          onChange={(streakMode) => dispatch({ type: 'set', patch: { streakMode } })}
        />
      </div>
      {target !== null ? <Hint>{t.streakPreview(target, STREAK_CHECKIN_XP, parseXp(form.xpText))}</Hint> : null}
    </Cell>
  );
}

function RepeatCell({ form, dispatch }: { form: FormState; dispatch: Dispatch<FormAction> }) {
  const locale = useLocale();
  const t = TASK_FORM_TEXTS[locale];
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const rule = repeatRule(form.repeat, form.pickedDays, form.monthlyDay);
  const first = firstOccurrence(rule, readTypedTime(form.deadlineText), readTypedTime(form.startText), dayStartHour);
  return (
    <Cell>
      <FieldLabel label={t.repeat} />
      <SegmentedPills<RepeatChoice>
        options={[
          { key: 'daily', label: t.daily },
          { key: 'weekdays', label: t.weekdaysOnly },
          { key: 'custom', label: t.pickDays },
          { key: 'monthly', label: t.monthly },
        ]}
        value={form.repeat}
        onChange={(repeat) => dispatch({ type: 'set', patch: { repeat } })}
      />
      {form.repeat === 'monthly' ? (
        <div data-testid="monthly-days" style={{ display: 'flex', flexWrap: 'wrap', gap: 4, marginTop: 4 }}>
          {MONTH_DAYS.map((d) => (
            <DayChip key={d} label={String(d)} chosen={form.monthlyDay === d} reportChosen onPress={() => dispatch({ type: 'set', patch: { monthlyDay: d } })} />
          ))}
          <DayChip label={t.lastDay} chosen={form.monthlyDay === 'last'} reportChosen onPress={() => dispatch({ type: 'set', patch: { monthlyDay: 'last' } })} />
        </div>
      ) : null}
      {form.repeat === 'custom' ? (
        <div data-testid="week-days" style={{ display: 'flex', flexWrap: 'wrap', gap: 4, marginTop: 4 }}>
          {MONTH_DAYS.slice(0, 7).map((_, i) => (
            <DayChip key={i} label={weekdayShort(i, locale)} chosen={form.pickedDays.includes(i)} reportChosen onPress={() => dispatch({ type: 'toggleDay', day: i })} />
          ))}
        </div>
      ) : null}
      {form.repeat === 'monthly' && typeof form.monthlyDay === 'number' && form.monthlyDay > 28 ? <Hint>{t.shortMonthsHint}</Hint> : null}
      <Hint>{t.firstOn(formatDateShort(first, locale))}</Hint>
    </Cell>
  );
}
