/** A reminder's time of day, typed in the device's clock; a text that cannot be read keeps the stored time. */
import { useEffect, useState } from 'react';
import { AmPmToggle } from '../../../components/dateField/DateField';
import { joinHm12, splitHm12, type Clock } from '../../../lib/timeOfDay';
import { SettingsField } from '../SettingsField';
import { readTypedTime } from '../settingsModel';

const shown = (hm: string, clock: Clock): string => (clock === '12h' ? splitHm12(hm).text : hm);

export function TimeField({ value, clock, label, onChange }: { value: string; clock: Clock; label: string; onChange: (hm: string) => void }) {
  const [text, setText] = useState(() => shown(value, clock));
  const [pm, setPm] = useState(() => splitHm12(value).pm);
  useEffect(() => {
    setText(shown(value, clock));
    setPm(splitHm12(value).pm);
  }, [value, clock]);

  const commit = () => {
    const next = readTypedTime(text, clock, pm, value);
    setText(shown(next, clock));
    if (clock === '12h') setPm(splitHm12(next).pm);
    if (next !== value) onChange(next);
  };

  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
      <SettingsField
        width={64}
        center
        inputMode="numeric"
        maxLength={5}
        aria-label={label}
        value={text}
        onChange={(e) => setText(e.target.value)}
        onFocus={(e) => e.currentTarget.select()}
        onBlur={commit}
        onKeyDown={(e) => {
          if (e.key === 'Enter') e.currentTarget.blur();
        }}
      />
      {clock === '12h' ? (
        <AmPmToggle
          label={label}
          pm={pm}
          onChange={(next) => {
            setPm(next);
            const hm = joinHm12(text, next);
            if (hm !== null && hm !== value) onChange(hm);
          }}
        />
      ) : null}
    </div>
  );
}
