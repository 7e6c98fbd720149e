/** Adds or edits one sphere: name, colour (not for the rest sphere) and description. */
import { useRef } from 'react';
import { motion } from 'motion/react';
import type { Sphere as SphereRecord, SphereColorKey } from '../../domain/types';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { sphereColour } from '../../components/controls/SpherePicker';
import { Dialog } from '../../components/layers/Dialog';
import { PressableScale, plainButton } from '../../components/motion';
import { Functional, Spring, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { SPHERE_NAME_MAX } from '../../lib/constants';
import { CUSTOM_SPHERE_COLORS } from '../../store/actions/spheres';
import { copyTaken, copyValid, isRestSphere, type SphereCopy } from './sphereRules';
import { SPHERES_TEXTS } from './spheres.texts';

export const DESCRIPTION_MAX = 140;

const entry = { height: 44, padding: '0 12px', borderRadius: 10, border: 'none', outline: 'none', background: Surface.canvas, fontSize: 15, lineHeight: '20px', color: TextColor.primary, fontFamily: 'inherit', width: '100%', boxSizing: 'border-box' as const };

function Swatch({ colorKey, label, selected, onPick }: { colorKey: SphereColorKey; label: string; selected: boolean; onPick: () => void }) {
  return (
    <motion.button
      type="button"
      role="radio"
      aria-checked={selected}
      aria-label={label}
      onClick={onPick}
      whileTap={{ scale: 0.92 }}
      transition={{ type: 'spring', ...Spring.snappy }}
      style={{ ...plainButton, width: 36, height: 36, borderRadius: 18, border: `2px solid ${selected ? TextColor.primary : 'transparent'}`, boxSizing: 'border-box', display: 'flex', alignItems: 'center', justifyContent: 'center' }}
    >
      <span style={{ width: 24, height: 24, borderRadius: 12, background: sphereColour(colorKey) }} />
    </motion.button>
  );
}

export function SphereDialog({ copy: open, spheres, onChange, onCancel, onSave }: { copy: SphereCopy | null; spheres: readonly SphereRecord[]; onChange: (c: SphereCopy) => void; onCancel: () => void; onSave: () => void }) {
  const accent = useAccent();
  // The card keeps its last content while it fades out.
  const last = useRef<SphereCopy | null>(null);
  if (open) last.current = open;
  const copy = open ?? last.current;
  const t = SPHERES_TEXTS[useLocale()];
  const editing = spheres.find((s) => s.id === copy?.id);
  const taken = copy ? copyTaken(copy, spheres) : false;
  const valid = copy ? copyValid(copy, spheres) : false;
  const title = copy?.id ? t.editTitle : t.newTitle;
  return (
    <Dialog visible={open !== null} onDismiss={onCancel} label={title}>
      {copy ? (
        <>
          <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{title}</h3>
          <label style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
            <FieldLabel label={t.name} required />
            <input aria-label={t.name} value={copy.name} maxLength={SPHERE_NAME_MAX} placeholder={t.namePlaceholder} onChange={(e) => onChange({ ...copy, name: e.target.value })} style={entry} />
            {taken ? (
              <span role="alert" style={{ fontSize: 13, lineHeight: '18px', color: Functional.danger }}>
                {t.taken}
              </span>
            ) : null}
          </label>
          {editing && isRestSphere(editing) ? null : (
            <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
              <FieldLabel label={t.color} />
              <div role="radiogroup" aria-label={t.color} style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}>
                {CUSTOM_SPHERE_COLORS.map((key) => (
                  <Swatch key={key} colorKey={key} label={t.colors[key as keyof typeof t.colors]} selected={copy.colorKey === key} onPick={() => onChange({ ...copy, colorKey: key })} />
                ))}
              </div>
            </div>
          )}
          <label style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
            <FieldLabel label={t.description} optional />
            <input aria-label={t.description} value={copy.description} maxLength={DESCRIPTION_MAX} placeholder={t.descriptionPlaceholder} onChange={(e) => onChange({ ...copy, description: e.target.value })} style={entry} />
          </label>
          <div style={{ display: 'flex', justifyContent: 'space-between', gap: 8 }}>
            <PressableScale onClick={onCancel} style={{ height: 44, padding: '0 20px', borderRadius: 10, background: accent.tint, color: accent.primary, fontSize: 15, lineHeight: '20px', fontWeight: 500 }}>
              {t.cancel}
            </PressableScale>
            <PressableScale
              disabled={!valid}
              onClick={() => valid && onSave()}
              style={{ height: 44, padding: '0 20px', borderRadius: 10, background: accent.primary, color: accent.onPrimary, fontSize: 15, lineHeight: '20px', fontWeight: 600, opacity: valid ? 1 : 0.5, cursor: valid ? 'pointer' : 'default' }}
            >
              {t.save}
            </PressableScale>
          </div>
        </>
      ) : null}
    </Dialog>
  );
}
