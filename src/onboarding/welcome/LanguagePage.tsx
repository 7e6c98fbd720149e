/** Page 0: the brand arrives from the window's centre, then the language choice. */
import { motion, useReducedMotion } from 'motion/react';
import { useLayoutEffect, useRef, useState } from 'react';
import { BetaPill } from '../../components/BetaPill';
import { BrandMark } from '../../components/BrandMark';
import { LocaleFlag } from '../../components/LocaleFlag';
import { PressableScale } from '../../components/motion';
import { BRAND_LABEL, Radius, Surface, TextColor, Typography, introRise } from '../../components/tokens';
import { useAccent, useLocale, useTheme } from '../../components/useFrameSettings';
import type { Locale } from '../../i18n/locale';
import { LOCALE_OPTIONS } from '../../i18n/localeOptions';
import { WELCOME_TEXTS } from './welcome.texts';

const RISE_BASE = 150;

/** Starts the mark centred in the window, measured once when first laid out. */
function useMarkShift(reduced: boolean) {
  const ref = useRef<HTMLDivElement>(null);
  const [shift, setShift] = useState<number | null>(null);
  useLayoutEffect(() => {
    const box = ref.current?.getBoundingClientRect();
    setShift(reduced || !box ? 0 : window.innerHeight / 2 - (box.top + box.height / 2));
  }, [reduced]);
  return { ref, shift };
}

export function LanguagePage({ onPick }: { onPick: (locale: Locale) => void }) {
  const locale = useLocale();
  const theme = useTheme();
  const accent = useAccent();
  const t = WELCOME_TEXTS[locale];
  const reduced = useReducedMotion() ?? false;
  const { ref, shift } = useMarkShift(reduced);
  return (
    <div data-testid="welcome-language" style={{ height: '100%', overflowY: 'auto', display: 'flex' }}>
      <div style={{ margin: 'auto', display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 16, padding: '24px 24px' }}>
        <div ref={ref} style={{ width: 76, height: 76 }}>
          {shift === null ? null : (
            <motion.div
              initial={{ y: shift, opacity: 0 }}
              animate={{ y: 0, opacity: 1 }}
              transition={{ y: { delay: 0.15, duration: 0.65, ease: [0.33, 1, 0.68, 1] }, opacity: { delay: 0.15, duration: 0.3 } }}
            >
              <BrandMark size={76} />
            </motion.div>
          )}
        </div>
        <motion.div {...introRise(0, RISE_BASE)} role="heading" aria-level={1} aria-label={BRAND_LABEL} style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          <span aria-hidden style={{ ...Typography.h1, color: TextColor.primary }}>velmarind</span>
          <BetaPill theme={theme} />
        </motion.div>
        <motion.p {...introRise(1, RISE_BASE)} style={{ ...Typography.body, color: TextColor.secondary, textAlign: 'center', maxWidth: 320, margin: 0 }}>
          {t.introTagline}
        </motion.p>
        <motion.div {...introRise(2, RISE_BASE)} style={{ width: '100%', maxWidth: 320, marginTop: 32, display: 'flex', flexDirection: 'column', gap: 8 }}>
          <span style={{ ...Typography.smallMed, color: TextColor.muted, textAlign: 'center' }}>{t.introLanguage}</span>
          {LOCALE_OPTIONS.map((option) => {
            const current = option.id === locale;
            return (
              <PressableScale
                key={option.id}
                data-testid={`welcome-locale-${option.id}`}
                aria-pressed={current}
                onClick={() => onPick(option.id)}
                hoverStyle={current ? undefined : { background: Surface.hover }}
                style={{
                  height: 52,
                  display: 'flex',
                  alignItems: 'center',
                  gap: 12,
                  padding: '0 16px',
                  borderRadius: Radius.card,
                  background: current ? accent.tint : Surface.card,
                }}
              >
                <LocaleFlag flag={option.flag} size={20} lineHeight={24} />
                <span style={{ ...Typography.bodyMed, color: current ? accent.primary : TextColor.primary }}>{option.name}</span>
              </PressableScale>
            );
          })}
        </motion.div>
      </div>
    </div>
  );
}
