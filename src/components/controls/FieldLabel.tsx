import { useState, type ReactNode } from 'react';
import { HELP } from '../../i18n/help';
import { DIFFICULTIES, DIFFICULTY_LABELS, DIFFICULTY_XP } from '../../lib/constants';
import { suggestCoins } from '../../rules/ledger';
import { Dialog } from '../layers/Dialog';
import { plainButton } from '../motion';
import { Border, Difficulty, Functional, Fonts, TextColor, Typography } from '../tokens';
import { useAccent, useLocale } from '../useFrameSettings';
import { FIELD_TEXTS, XP_GUIDE } from './controls.texts';

export type HelpId = keyof (typeof HELP)['en'];

export function FieldLabel({ label, required, optional, hint, help, xpGuide }: { label: ReactNode; required?: boolean; optional?: boolean; hint?: ReactNode; help?: HelpId; xpGuide?: boolean }) {
  const locale = useLocale();
  const accent = useAccent();
  const texts = FIELD_TEXTS[locale];
  return (
    <span style={{ display: 'flex', flexDirection: 'column', gap: 2 }}>
      <span style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'baseline', gap: 8 }}>
        <span style={{ ...Typography.smallMed, color: TextColor.secondary }}>
          {label}
          {required ? (
            <span aria-label={texts.required} style={{ color: accent.primary }}>
              {' ∗'}
            </span>
          ) : null}
        </span>
        {optional && !required ? <span style={{ ...Typography.caption, color: TextColor.secondary }}>{texts.optional}</span> : null}
        {help ? <HelpHint id={help} /> : null}
        {xpGuide ? <XpGuideHint /> : null}
      </span>
      {hint ? <span style={{ ...Typography.caption, color: TextColor.secondary }}>{hint}</span> : null}
    </span>
  );
}

function GotIt({ onPress, label }: { onPress: () => void; label: string }) {
  const accent = useAccent();
  return (
    <button
      type="button"
      onClick={onPress}
      style={{ ...plainButton, alignSelf: 'flex-end', height: 44, padding: '0 24px', borderRadius: 10, background: accent.primary, color: accent.onPrimary, ...Typography.bodyMed, fontWeight: 600 }}
    >
      {label}
    </button>
  );
}

export function HelpHint({ id }: { id: HelpId }) {
  const locale = useLocale();
  const [open, setOpen] = useState(false);
  const topic = HELP[locale][id];
  const texts = FIELD_TEXTS[locale];
  return (
    <>
      <button
        type="button"
        data-hit="44"
        aria-label={`${texts.whatIsThis}: ${topic.title}`}
        onClick={(e) => {
          e.preventDefault();
          e.stopPropagation();
          setOpen(true);
        }}
        style={{ ...plainButton, width: 16, height: 16, borderRadius: 8, border: `1px solid ${Border.hover}`, boxSizing: 'border-box', fontSize: 10, lineHeight: '12px', fontWeight: 700, color: TextColor.secondary, textAlign: 'center', alignSelf: 'center' }}
      >
        ?
      </button>
      <Dialog visible={open} onDismiss={() => setOpen(false)} label={topic.title}>
        <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{topic.title}</h2>
        <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>{topic.body}</p>
        <GotIt onPress={() => setOpen(false)} label={texts.gotIt} />
      </Dialog>
    </>
  );
}

const num = { width: 64, textAlign: 'right' as const, fontFamily: Fonts.mono, fontWeight: 600 };

export function XpGuideHint() {
  const locale = useLocale();
  const accent = useAccent();
  const [open, setOpen] = useState(false);
  const t = XP_GUIDE[locale];
  return (
    <>
      <button
        type="button"
        aria-label={t.title}
        onClick={(e) => {
          e.preventDefault();
          setOpen(true);
        }}
        style={{ ...plainButton, ...Typography.caption, fontWeight: 500, color: accent.primary, padding: 8, margin: -8 }}
      >
        {t.open}
      </button>
      <Dialog visible={open} onDismiss={() => setOpen(false)} label={t.title}>
        <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{t.title}</h2>
        <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>{t.intro}</p>
        <div role="table">
          <div role="row" style={{ display: 'flex', alignItems: 'center', minHeight: 28, ...Typography.caption, color: TextColor.secondary }}>
            <span role="columnheader" style={{ flex: 1 }}>{t.difficulty}</span>
            <span role="columnheader" style={{ width: 64, textAlign: 'right' }}>XP</span>
            <span role="columnheader" style={{ width: 64, textAlign: 'right' }}>{t.coins}</span>
          </div>
          {DIFFICULTIES.map((d) => (
            <div key={d} role="row" style={{ display: 'flex', alignItems: 'center', minHeight: 32, borderBottom: `1px solid ${Border.hairline}` }}>
              <span role="cell" style={{ flex: 1, ...Typography.body, color: Difficulty[d] }}>{DIFFICULTY_LABELS[locale][d]}</span>
              <span role="cell" style={{ ...num, color: Functional.xpGold }}>{DIFFICULTY_XP[d]}</span>
              <span role="cell" style={{ ...num, color: TextColor.primary }}>{suggestCoins(DIFFICULTY_XP[d])}</span>
            </div>
          ))}
        </div>
        <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>{t.bonus}</p>
        <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>{t.pace}</p>
        <GotIt onPress={() => setOpen(false)} label={t.gotIt} />
      </Dialog>
    </>
  );
}
