/** The habit fields both forms share: name and description, sphere, type with cadence and amounts. */
import { useState, type ReactNode } from 'react';
import type { Sphere } from '../../../domain/types';
import { FieldLabel } from '../../../components/controls/FieldLabel';
import { SegmentedPills } from '../../../components/controls/Segmented';
import { SpherePicker } from '../../../components/controls/SpherePicker';
import { plainButton } from '../../../components/motion';
import { Border, Radius, Surface, TextColor, Typography } from '../../../components/tokens';
import { useAccent, useLocale } from '../../../components/useFrameSettings';
import { weekdayShort } from '../../../lib/dateText';
import { CardGroup } from '../CardGroup';
import { sphereToSend, type CadenceChoice, type HabitFormState } from '../habitModel';
import { CoachView } from '../../../tour/coachTarget';
import { HABIT_FORM_TEXTS } from './habitForm.texts';
import { NumberField } from './NumberField';

export interface HabitFieldsProps {
  form: HabitFormState;
  set: (patch: Partial<HabitFormState>) => void;
  spheres: readonly Sphere[];
  sphereOpen: boolean;
  setSphereOpen: (open: boolean) => void;
  edit?: boolean;
}

function Field({ children, coach, row }: { children: ReactNode; coach?: string; row?: boolean }) {
  return (
    <CoachView
      target={coach}
      style={{ padding: '12px 16px', display: 'flex', flexDirection: row ? 'row' : 'column', alignItems: row ? 'center' : 'stretch', justifyContent: 'space-between', gap: 8 }}
    >
      {children}
    </CoachView>
  );
}

const textInput = { border: 'none', background: 'transparent', padding: 0, width: '100%', boxSizing: 'border-box', ...Typography.body, color: TextColor.primary } as const;

function DayToggles({ days, onChange }: { days: readonly number[]; onChange: (days: number[]) => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const [hover, setHover] = useState<number | null>(null);
  const toggle = (d: number) => onChange(days.includes(d) ? days.filter((x) => x !== d) : [...days, d]);
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6 }}>
      {[0, 1, 2, 3, 4, 5, 6].map((d) => {
        const on = days.includes(d);
        return (
          <button
            key={d}
            type="button"
            aria-pressed={on}
            data-hit="44y"
            onClick={() => toggle(d)}
            onPointerEnter={() => setHover(d)}
            onPointerLeave={() => setHover(null)}
            style={{
              ...plainButton,
              height: 32,
              padding: '0 12px',
              borderRadius: Radius.chip,
              boxSizing: 'border-box',
              fontSize: 13,
              lineHeight: '18px',
              fontWeight: on ? 600 : 500,
              color: on ? accent.primary : TextColor.secondary,
              background: on ? accent.tint : hover === d ? Surface.hover : 'transparent',
              border: `1px solid ${on ? 'transparent' : Border.hairline}`,
            }}
          >
            {weekdayShort(d, locale)}
          </button>
        );
      })}
    </div>
  );
}

export function HabitFields({ form, set, spheres, sphereOpen, setSphereOpen, edit }: HabitFieldsProps) {
  const texts = HABIT_FORM_TEXTS[useLocale()];
  const positive = form.polarity === 'positive';
  const cadences: { key: CadenceChoice; label: string }[] = [
    { key: 'daily', label: texts.everyDay },
    { key: 'weekdays', label: texts.weekdays },
    { key: 'xperweek', label: texts.nPerWeek },
    { key: 'custom', label: texts.customDays },
  ];
  return (
    <>
      <CardGroup>
        <Field coach={edit ? 'habitEdit.name' : 'habitForm.name'}>
          <FieldLabel label={texts.name} required />
          <input type="text" aria-label={texts.name} aria-required value={form.name} placeholder={texts.namePlaceholder} onChange={(e) => set({ name: e.target.value })} style={textInput} />
        </Field>
        <Field>
          <FieldLabel label={texts.description} optional />
          <textarea
            aria-label={texts.description}
            value={form.description}
            rows={2}
            placeholder={texts.descriptionPlaceholder}
            onChange={(e) => set({ description: e.target.value })}
            style={{ ...textInput, minHeight: 44, resize: 'vertical' }}
          />
        </Field>
      </CardGroup>
      {/* The open list overflows the group and lies above the next one. */}
      <div style={{ background: Surface.card, borderRadius: Radius.card, position: 'relative', zIndex: sphereOpen ? 40 : undefined }}>
        <SpherePicker
          label={texts.sphere}
          spheres={spheres}
          selectedId={sphereToSend(spheres, form.sphereId)}
          onSelect={(id) => set({ sphereId: id })}
          open={sphereOpen}
          onOpenChange={setSphereOpen}
        />
      </div>
      <CardGroup>
        <Field coach={edit ? undefined : 'habitForm.polarity'}>
          <FieldLabel label={edit ? texts.polarity : texts.type} />
          <SegmentedPills
            options={[
              { key: 'positive', label: texts.positive },
              { key: 'negative', label: texts.negative },
            ]}
            value={form.polarity}
            onChange={(polarity) => set({ polarity })}
          />
        </Field>
        {positive ? (
          <Field coach={edit ? undefined : 'habitForm.cadence'}>
            <FieldLabel label={edit ? texts.cadence : texts.howOften} />
            <SegmentedPills options={cadences} value={form.cadence} onChange={(cadence) => set({ cadence })} />
            {form.cadence === 'xperweek' ? <NumberField label={texts.nPerWeek} value={form.perWeek} onChange={(perWeek) => set({ perWeek })} /> : null}
            {form.cadence === 'custom' ? <DayToggles days={form.customDays} onChange={(customDays) => set({ customDays })} /> : null}
          </Field>
        ) : null}
        {positive ? (
          <Field row>
            <FieldLabel label={texts.xpPerCheckIn} optional hint={texts.xpHint} />
            <NumberField label={texts.xpPerCheckIn} value={form.xp} onChange={(xp) => set({ xp })} />
          </Field>
        ) : (
          <Field row>
            <FieldLabel label={texts.penalty} optional hint={texts.penaltyHint} />
            <NumberField label={texts.penalty} value={form.penalty} onChange={(penalty) => set({ penalty })} />
          </Field>
        )}
      </CardGroup>
    </>
  );
}
