/** The dialog that adds a block, or schedules a task, in a slot of the grid. */
import { useMemo, useState } from 'react';
import { Dialog } from '../../components/layers/Dialog';
import { Segmented } from '../../components/controls/Segmented';
import { sphereColour } from '../../components/controls/SpherePicker';
import { Functional, TextColor } from '../../components/tokens';
import type { Block, BlockType, Calendar, Habit, Sphere, Task } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { formatDayKeyShort } from '../../lib/dateText';
import { formatXpAmount } from '../../rules/ledger';
import { spanOnDay } from '../../rules/schedule';
import { REST_BLOCK_XP } from '../../rules/rest';
import { CoachView } from '../../tour/coachTarget';
import { needsRestConfirm } from './gridChanges';
import { newBlockCommand, type NewBlockForm, type StoreCommand } from './blockForms';
import { repeatPresets, type RepeatPresetId } from './repeatPresets';
import { ButtonRow, CalendarPicker, DialogButton, dialogTitle, hintStyle, PickerField, TextInputField, TimeField, TimeRow } from './formParts';
import { DIALOG_TEXTS } from './dialogs.texts';
import { SCHEDULE_TEXTS } from './schedule.texts';

export type NewBlockDraft = Pick<NewBlockForm, 'dayKey' | 'type' | 'start' | 'end' | 'ranged' | 'taskId' | 'calendarId'>;

interface Props {
  draft: NewBlockDraft | null;
  locale: Locale;
  dayStartHour: number;
  unscheduled: readonly Task[];
  habits: readonly Habit[];
  spheres: readonly Sphere[];
  calendars: readonly Calendar[];
  storedBlocks: readonly Block[];
  onClose: () => void;
  onSubmit: (command: StoreCommand) => void;
}

export function NewBlockDialog(props: Props) {
  return (
    <Dialog visible={props.draft !== null} onDismiss={props.onClose} sheet maxWidth={460} label={props.draft ? DIALOG_TEXTS[props.locale].newBlock(formatDayKeyShort(props.draft.dayKey, props.locale)) : undefined}>
      {props.draft ? <NewBlockForm {...props} draft={props.draft} /> : null}
    </Dialog>
  );
}

type Picker = 'task' | 'habit' | 'calendar' | 'repeat' | null;

function NewBlockForm({ draft, locale, dayStartHour, unscheduled, habits, spheres, calendars, storedBlocks, onClose, onSubmit }: Props & { draft: NewBlockDraft }) {
  const t = DIALOG_TEXTS[locale];
  const [type, setType] = useState<BlockType>(draft.type);
  const [taskId, setTaskId] = useState<string | null>(draft.type === 'task' ? (draft.taskId ?? unscheduled[0]?.id ?? null) : draft.taskId);
  const [habitId, setHabitId] = useState<string | null>(null);
  const [title, setTitle] = useState('');
  const [calendarId, setCalendarId] = useState<string | null>(draft.calendarId);
  const [repeat, setRepeat] = useState<RepeatPresetId>('none');
  const [start, setStart] = useState(draft.start);
  const [end, setEnd] = useState(draft.end);
  const [picker, setPicker] = useState<Picker>(null);

  const times = spanOnDay(draft.dayKey, start, end, dayStartHour);
  const presets = useMemo(() => repeatPresets(new Date(times?.startIso ?? `${draft.dayKey}T12:00:00`), locale), [times?.startIso, draft.dayKey, locale]);
  const sphereColourOf = (id: string) => {
    const s = spheres.find((x) => x.id === id);
    return s ? sphereColour(s.colorKey) : TextColor.secondary;
  };
  const chosenTask = unscheduled.find((x) => x.id === taskId) ?? null;
  const chosenHabit = habits.find((x) => x.id === habitId) ?? null;
  const form: NewBlockForm = {
    dayKey: draft.dayKey,
    type,
    start,
    end,
    ranged: draft.ranged,
    taskId: chosenTask?.id ?? null,
    habitId: chosenHabit?.id ?? null,
    title,
    calendarId,
    rule: presets.find((p) => p.id === repeat)?.rule ?? null,
  };
  const command = newBlockCommand(form, dayStartHour, { rest: SCHEDULE_TEXTS[locale].rest, busy: SCHEDULE_TEXTS[locale].busy });
  const conflict = times !== null && type !== 'rest' && needsRestConfirm(type, times.startIso, times.endIso, storedBlocks, dayStartHour);
  const restSphere = spheres.find((s) => s.colorKey === 'rest')?.name ?? null;
  const toggle = (p: Picker) => setPicker((cur) => (cur === p ? null : p));
  const closePicker = () => setPicker(null);

  const switchType = (next: BlockType) => {
    setType(next);
    setPicker(null);
    if (next === 'task' && !taskId) setTaskId(unscheduled[0]?.id ?? null);
    if (next === 'habit' && !habitId) setHabitId(habits[0]?.id ?? null);
  };

  return (
    <>
      <h2 style={dialogTitle}>{t.newBlock(formatDayKeyShort(draft.dayKey, locale))}</h2>
      <CoachView target="blockForm.type" style={{ alignSelf: 'flex-start' }}>
        <Segmented<BlockType>
          items={(['task', 'habit', 'rest', 'free'] as const).map((id) => ({ id, label: t.types[id] }))}
          value={type}
          onChange={switchType}
        />
      </CoachView>
      {type === 'task' ? (
        <PickerField
          label={t.task}
          required
          placeholder={t.choose}
          emptyText={t.noTasks}
          options={unscheduled.map((x) => ({ id: x.id, label: `${x.title} · ${formatXpAmount(Number(x.xp) || 0)}` }))}
          value={chosenTask?.id ?? null}
          open={picker === 'task'}
          onToggle={() => toggle('task')}
          onClose={closePicker}
          onPick={(id) => {
            setTaskId(id);
            setPicker(null);
          }}
        />
      ) : null}
      {type === 'habit' ? (
        <PickerField
          label={t.habit}
          required
          placeholder={t.choose}
          emptyText={t.noHabits}
          options={habits.map((h) => ({ id: h.id, label: h.title, dot: sphereColourOf(h.sphereId) }))}
          value={chosenHabit?.id ?? null}
          open={picker === 'habit'}
          onToggle={() => toggle('habit')}
          onClose={closePicker}
          onPick={(id) => {
            setHabitId(id);
            setPicker(null);
          }}
        />
      ) : null}
      {type === 'rest' || type === 'free' ? (
        <TextInputField label={t.name} optional value={title} onChange={setTitle} placeholder={type === 'rest' ? t.restPlaceholder : t.busyPlaceholder} testId="block-name" />
      ) : null}
      {calendars.length > 0 && !(type === 'task' && chosenTask) ? (
        <CalendarPicker
          label={t.calendar}
          noCalendar={t.noCalendar}
          calendars={calendars}
          value={calendarId}
          open={picker === 'calendar'}
          onToggle={() => toggle('calendar')}
          onClose={closePicker}
          onPick={(id) => {
            setCalendarId(id);
            setPicker(null);
          }}
        />
      ) : null}
      {type === 'free' ? (
        <PickerField
          label={t.repeat}
          optional
          placeholder={presets[0]!.label}
          options={presets.map((p) => ({ id: p.id, label: p.label }))}
          value={repeat}
          open={picker === 'repeat'}
          onToggle={() => toggle('repeat')}
          onClose={closePicker}
          onPick={(id) => {
            setRepeat(id as RepeatPresetId);
            setPicker(null);
          }}
        />
      ) : null}
      <CoachView target="blockForm.time">
        <TimeRow>
          <TimeField label={t.start} required value={start} onChange={setStart} placeholder={t.hhmm} testId="block-start" />
          <TimeField label={t.end} required value={end} onChange={setEnd} placeholder={t.hhmm} testId="block-end" />
        </TimeRow>
      </CoachView>
      {type === 'rest' ? <p style={hintStyle(Functional.success)}>{t.restCaption(formatXpAmount(REST_BLOCK_XP), restSphere)}</p> : null}
      {conflict ? <p style={hintStyle(Functional.danger)}>{t.overlaps}</p> : null}
      <ButtonRow>
        <DialogButton label={t.cancel} onPress={onClose} />
        <DialogButton
          label={conflict ? t.addAnyway : t.add}
          tone="accent"
          coach="blockForm.save"
          testId="block-add"
          disabled={!command}
          onPress={() => {
            if (command) onSubmit(command);
          }}
        />
      </ButtonRow>
    </>
  );
}
