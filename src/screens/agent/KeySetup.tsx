import { useEffect, useState } from 'react';
import { Icon } from '../../components/Icon';
import { Dialog } from '../../components/layers/Dialog';
import { plainButton } from '../../components/motion';
import { Border, Functional, Radius, Surface, TextColor, Typography, onDanger } from '../../components/tokens';
import { useAccent, useLocale, useTheme } from '../../components/useFrameSettings';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { getApiKey } from '../../agent/store/agentDb';
import { maskKey, useAgentStore, validateKey } from '../../agent/store';
import { openExternalUrl } from '../../platform/openExternalUrl';
import { CoachView } from '../../tour/coachTarget';
import { CHAT_TEXTS } from './chatScreen.texts';

const pageName = (url: string) => url.replace(/^https?:\/\//, '');

/** The form that checks a key with the model service before the store keeps it. */
export function KeySetup({ onClose }: { onClose?: () => void }) {
  const locale = useLocale();
  const theme = useTheme();
  const accent = useAccent();
  const texts = CHAT_TEXTS[locale];
  const keyState = useAgentStore((s) => s.keyState);
  const [typed, setTyped] = useState('');
  const [checking, setChecking] = useState(false);
  const [invalid, setInvalid] = useState(false);
  const [masked, setMasked] = useState<string | null>(null);
  const [forgetOpen, setForgetOpen] = useState(false);
  const stored = keyState === 'present';

  useEffect(() => {
    if (!stored) return;
    let live = true;
    getApiKey().then(
      (key) => live && setMasked(key ? maskKey(key) : null),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [stored]);

  const save = async () => {
    const key = typed.trim();
    if (!key || checking) return;
    setChecking(true);
    let ok = false;
    try {
      ok = await validateKey(key);
    } catch {
      ok = false;
    }
    if (ok) {
      await useAgentStore.getState().saveKey(key);
      setTyped('');
      setChecking(false);
      onClose?.();
    } else {
      setInvalid(true);
      setChecking(false);
    }
  };

  const disabled = checking || typed.trim() === '';
  const button = { ...plainButton, height: 44, padding: '0 18px', borderRadius: 10, fontSize: 15, fontWeight: 600 } as const;

  return (
    <CoachView
      target="agent.entry"
      style={{ background: Surface.card, borderRadius: Radius.card, padding: 20, display: 'flex', flexDirection: 'column', gap: 12, width: '100%', maxWidth: 560, boxSizing: 'border-box' }}
    >
      <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.connect}</h2>
      <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{texts.connectText}</p>
      {stored ? (
        <div style={{ display: 'flex', gap: 8, alignItems: 'baseline' }}>
          <span style={{ ...Typography.small, color: TextColor.secondary }}>{texts.currentKey}</span>
          <span data-testid="masked-key" style={{ ...Typography.mono, color: TextColor.primary }}>
            {masked ?? '...'}
          </span>
        </div>
      ) : null}
      <input
        type="password"
        aria-label={texts.keyLabel}
        autoCapitalize="off"
        autoCorrect="off"
        spellCheck={false}
        autoComplete="off"
        placeholder="sk-or-v1-..."
        value={typed}
        onChange={(e) => {
          setTyped(e.target.value);
          setInvalid(false);
        }}
        onKeyDown={(e) => {
          if (e.key === 'Enter') void save();
        }}
        style={{ height: 44, borderRadius: 10, background: Surface.canvas, border: `0.5px solid ${Border.hairline}`, padding: '0 12px', fontSize: 15, color: TextColor.primary, outline: 'none' }}
      />
      {invalid ? (
        <div role="alert" style={{ ...Typography.small, color: Functional.danger }}>
          {texts.keyRejected}
        </div>
      ) : null}
      <div>
        <button
          type="button"
          disabled={disabled}
          onClick={() => void save()}
          style={{ ...button, background: accent.primary, color: accent.onPrimary, opacity: disabled ? 0.5 : 1 }}
        >
          {checking ? texts.checking : texts.saveKey}
        </button>
      </div>
      {stored ? (
        <div style={{ display: 'flex', gap: 24 }}>
          <button type="button" onClick={() => onClose?.()} style={{ ...plainButton, ...Typography.smallMed, color: TextColor.secondary }}>
            {texts.cancel}
          </button>
          <button type="button" onClick={() => setForgetOpen(true)} style={{ ...plainButton, ...Typography.smallMed, color: Functional.danger }}>
            {texts.forgetKey}
          </button>
        </div>
      ) : null}
      <button
        type="button"
        onClick={() => openExternalUrl(BUILD_SETTINGS.modelKeyPage)}
        style={{ ...plainButton, ...Typography.small, color: accent.primary, alignSelf: 'flex-start' }}
      >
        {texts.keyPageLink(pageName(BUILD_SETTINGS.modelKeyPage))}
      </button>
      <Dialog visible={forgetOpen} onDismiss={() => setForgetOpen(false)} label={texts.forgetTitle}>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
          <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.forgetTitle}</h2>
          <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{texts.forgetText}</p>
          <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 24 }}>
            <button type="button" onClick={() => setForgetOpen(false)} style={{ ...plainButton, ...Typography.bodyMed, color: TextColor.secondary }}>
              {texts.cancel}
            </button>
            <button
              type="button"
              onClick={() => {
                setForgetOpen(false);
                void useAgentStore.getState().forgetKey();
                onClose?.();
              }}
              style={{ ...button, background: Functional.danger, color: onDanger(theme) }}
            >
              {texts.forgetKey}
            </button>
          </div>
        </div>
      </Dialog>
    </CoachView>
  );
}

/** A 36-point square header button that shows whether its panel is open. */
export function HeaderToggle({ icon, label, active, onPress }: { icon: string; label: string; active: boolean; onPress: () => void }) {
  return (
    <button
      type="button"
      aria-label={label}
      aria-expanded={active}
      onClick={onPress}
      style={{
        ...plainButton,
        width: 36,
        height: 36,
        borderRadius: 10,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        background: active ? Surface.hover : Surface.card,
        border: `0.5px solid ${active ? Border.hover : 'transparent'}`,
        boxSizing: 'border-box',
      }}
    >
      <Icon name={icon} size={18} color={TextColor.secondary} />
    </button>
  );
}

/** The header's key button, which opens and closes the key form. */
export function KeyToggle({ active, onPress }: { active: boolean; onPress: () => void }) {
  return <HeaderToggle icon="key" label={CHAT_TEXTS[useLocale()].changeKey} active={active} onPress={onPress} />;
}
