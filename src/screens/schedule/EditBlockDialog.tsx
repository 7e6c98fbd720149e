/** The dialog that edits or deletes what a chip shows. */
import { useState } from 'react';
import { Dialog } from '../../components/layers/Dialog';
import { Functional, TextColor } from '../../components/tokens';
import type { Block, Calendar } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { addDaysKey, dayKeyOf } from '../../lib/dayKeys';
import { formatDayKeyShort } from '../../lib/dateText';
import { formatTime, type Clock } from '../../lib/timeOfDay';
import { isExpandableSeries } from '../../rules/recurrence';
import { durationMinutes, type ScheduleItem } from '../../rules/schedule';
import { CoachView } from '../../tour/coachTarget';
import { deleteCommand, editSaveCommand, type StoreCommand } from './blockForms';
import { ButtonRow, CalendarPicker, DialogButton, dialogTitle, hintStyle, TextInputField, TimeField, TimeRow } from './formParts';
import { DIALOG_TEXTS } from './dialogs.texts';

export interface EditDraft {
  item: ScheduleItem;
  start: string;
  end: string;
  title: string;
  calendarId: string | null;
}

interface Props {
  draft: EditDraft | null;
  locale: Locale;
  clock: Clock;
  dayStartHour: number;
  storedBlocks: readonly Block[];
  calendars: readonly Calendar[];
  onClose: () => void;
  onSubmit: (command: StoreCommand, toast: 'saved' | 'deleted') => void;
}

export function EditBlockDialog(props: Props) {
  return (
    <Dialog visible={props.draft !== null} onDismiss={props.onClose} sheet maxWidth={460}>
      {props.draft ? <EditForm key={props.draft.item.key} {...props} draft={props.draft} /> : null}
    </Dialog>
  );
}

/** A series item whose stored series is gone or cannot be expanded here is shown, not edited. */
export function isReadOnlySeries(item: ScheduleItem, storedBlocks: readonly Block[]): boolean {
  if (!item.seriesId) return false;
  const series = storedBlocks.find((b) => b.id === item.seriesId);
  return !series || !isExpandableSeries(series);
}

function EditForm({ draft, locale, clock, dayStartHour, storedBlocks, calendars, onClose, onSubmit }: Props & { draft: EditDraft }) {
  const t = DIALOG_TEXTS[locale];
  const { item } = draft;
  const [start, setStart] = useState(draft.start);
  const [end, setEnd] = useState(draft.end);
  const [title, setTitle] = useState(draft.title);
  const [calendarId, setCalendarId] = useState(draft.calendarId);
  const [pickerOpen, setPickerOpen] = useState(false);
  const readOnly = !!item.readOnly || isReadOnlySeries(item, storedBlocks);
  const isBlock = Boolean(item.blockId);
  const nameEditable = isBlock && (item.kind === 'rest' || item.kind === 'free') && !readOnly;
  const taskOnly = item.kind === 'task' && !item.blockId;
  const saveCommand = editSaveCommand({ item, start, end, title, nameEditable, calendarId }, dayStartHour);
  const canSave = item.allDay ? true : durationMinutes(start, end) !== null && saveCommand !== null;

  return (
    <>
      <h2 style={dialogTitle}>{t.editTitles[item.kind]}</h2>
      {nameEditable ? (
        <TextInputField label={t.name} optional value={title} onChange={setTitle} placeholder={item.kind === 'rest' ? t.restPlaceholder : t.busyPlaceholder} testId="block-name" />
      ) : (
        <p style={{ margin: 0, fontSize: 15, lineHeight: '22px', fontWeight: 500, color: TextColor.primary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{item.title}</p>
      )}
      {calendars.length > 0 && isBlock && !item.seriesId && !readOnly ? (
        <CalendarPicker
          label={t.calendar}
          noCalendar={t.noCalendar}
          calendars={calendars}
          value={calendarId}
          open={pickerOpen}
          onToggle={() => setPickerOpen((o) => !o)}
          onPick={(id) => {
            setCalendarId(id);
            setPickerOpen(false);
          }}
        />
      ) : null}
      {item.allDay || readOnly ? (
        <p style={{ margin: 0, fontSize: 15, lineHeight: '22px', color: TextColor.primary }}>{spanLine(item, locale, clock, dayStartHour, t.allDay)}</p>
      ) : (
        <CoachView target="blockEdit.time">
          <TimeRow>
            <TimeField label={t.start} required value={start} onChange={setStart} placeholder={t.hhmm} testId="edit-start" />
            <TimeField label={t.end} required value={end} onChange={setEnd} editable={!taskOnly} placeholder={t.hhmm} testId="edit-end" />
          </TimeRow>
        </CoachView>
      )}
      {item.kind === 'task' && !item.seriesId ? <p style={hintStyle(TextColor.secondary)}>{t.durationHint}</p> : null}
      {item.kind === 'rest' ? <p style={hintStyle(Functional.success)}>{t.restHint}</p> : null}
      {readOnly ? <p style={hintStyle(TextColor.secondary)}>{item.readOnly ? t.readOnlyCalendarHint : t.readOnlyHint}</p> : null}
      <ButtonRow>
        {readOnly ? (
          <DialogButton label={t.close} onPress={onClose} />
        ) : (
          <>
            <DialogButton
              label={t.delete}
              tone="danger"
              testId="edit-delete"
              onPress={() => {
                const command = deleteCommand(item);
                if (command) onSubmit(command, 'deleted');
              }}
            />
            <DialogButton
              label={t.save}
              tone="accent"
              coach="blockEdit.save"
              testId="edit-save"
              disabled={!canSave}
              onPress={() => {
                if (saveCommand) onSubmit(saveCommand, 'saved');
              }}
            />
          </>
        )}
      </ButtonRow>
    </>
  );
}

function spanLine(item: ScheduleItem, locale: Locale, clock: Clock, dayStartHour: number, allDayWord: string): string {
  if (item.allDay) {
    const first = item.startIso.slice(0, 10);
    const last = addDaysKey(item.endIso.slice(0, 10), -1);
    const dates = last > first ? `${formatDayKeyShort(first, locale)} – ${formatDayKeyShort(last, locale)}` : formatDayKeyShort(first, locale);
    return `${allDayWord}, ${dates}`;
  }
  const day = dayKeyOf(item.startIso, dayStartHour);
  return `${formatDayKeyShort(day, locale)}, ${formatTime(item.startIso, clock)} – ${formatTime(item.endIso, clock)}`;
}
