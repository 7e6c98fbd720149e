/** A month calendar in a dialog that picks the schedule's day. */
import { useState } from 'react';
import { Dialog } from '../../components/layers/Dialog';
import { MonthCalendar } from '../../components/dateField/MonthCalendar';
import { Typography, TextColor, type Accent } from '../../components/tokens';
import type { Locale } from '../../i18n/locale';
import { DialogButton } from './formParts';
import { DIALOG_TEXTS } from './dialogs.texts';

interface Props {
  open: boolean;
  value: string;
  todayKey: string;
  locale: Locale;
  accent: Accent;
  onPick: (day: string) => void;
  onClose: () => void;
}

export function DayPickerModal({ open, value, todayKey, locale, accent, onPick, onClose }: Props) {
  const t = DIALOG_TEXTS[locale];
  return (
    <Dialog visible={open} onDismiss={onClose} maxWidth={340} label={t.pickDate}>
      <h3 style={{ ...Typography.h3, margin: 0, color: TextColor.primary }}>{t.pickDate}</h3>
      <PickerCalendar value={value} todayKey={todayKey} locale={locale} accent={accent} onPick={onPick} />
      <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8 }}>
        <DialogButton label={t.cancel} onPress={onClose} />
        <DialogButton label={t.today} tone="accent" onPress={() => onPick(todayKey)} />
      </div>
    </Dialog>
  );
}

function PickerCalendar({ value, todayKey, locale, accent, onPick }: Omit<Props, 'open' | 'onClose'>) {
  const [month, setMonth] = useState(value);
  return <MonthCalendar anchor={month} onAnchorChange={setMonth} selected={value} todayKey={todayKey} locale={locale} accent={accent} onPick={onPick} />;
}
