import { motion } from 'motion/react';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Functional, Radius, Surface, TextColor, Typography, onDanger } from '../../components/tokens';
import { useAccent, useLocale, useTheme } from '../../components/useFrameSettings';
import { useAgentStore, type ChatMessage, type ConfirmRequest } from '../../agent/store';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { AGENT_SCREEN_TEXTS } from './agentScreen.texts';
import { appliedText, approveIsDanger, toolTitle } from './cardRules';

const CARD = { background: Surface.card, borderRadius: Radius.card } as const;

/** A finished tool call: its name and whether it worked. */
export function ToolCallCard({ message }: { message: ChatMessage }) {
  const locale = useLocale();
  const known = message.toolOk !== undefined && message.toolName !== undefined;
  const color = !known ? TextColor.muted : message.toolOk ? Functional.success : Functional.danger;
  return (
    <div style={{ ...CARD, display: 'flex', alignItems: 'center', gap: 10, minHeight: 44, padding: '8px 12px', maxWidth: '85%', alignSelf: 'flex-start' }}>
      <span
        style={{
          width: 22,
          height: 22,
          borderRadius: 11,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          background: `color-mix(in srgb, ${color} 14%, transparent)`,
        }}
      >
        <Icon name={known && !message.toolOk ? 'close' : 'check'} size={16} color={color} />
      </span>
      <span style={{ ...Typography.smallMed, color: TextColor.primary }}>{toolTitle(message.toolName, locale)}</span>
    </div>
  );
}

/** A question with options; picking one sends it as the next message while the choice is active (`isChoiceActive`). */
export function ChoiceCard({ message, active }: { message: ChatMessage; active: boolean }) {
  const accent = useAccent();
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  if (!message.choices) return null;
  return (
    <div style={{ ...CARD, padding: 16, display: 'flex', flexDirection: 'column', gap: 10 }}>
      <div style={{ ...Typography.body, color: TextColor.primary, userSelect: 'text' }}>{message.choices.question}</div>
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}>
        {message.choices.options.map((option) => (
          <button
            key={option}
            type="button"
            disabled={!active}
            onClick={() => void useAgentStore.getState().send(option, timeFormat)}
            style={{
              ...plainButton,
              ...Typography.bodyMed,
              flexGrow: 1,
              minHeight: 44,
              padding: '0 14px',
              borderRadius: 10,
              background: accent.tint,
              color: accent.primary,
              fontWeight: 700,
              opacity: active ? 1 : 0.5,
            }}
          >
            {option}
          </button>
        ))}
      </div>
    </div>
  );
}

/** A call waiting for the user, with the changes this run already made. */
export function ConfirmCard({ request }: { request: ConfirmRequest }) {
  const locale = useLocale();
  const theme = useTheme();
  const accent = useAccent();
  const texts = AGENT_SCREEN_TEXTS[locale];
  const applied = appliedText(request.appliedSoFar, locale);
  const danger = approveIsDanger(request.tool);
  const button = { ...plainButton, ...Typography.bodyMed, fontWeight: 600, height: 44, padding: '0 16px', borderRadius: 10 } as const;
  return (
    <div role="group" aria-label={texts.needsConfirmation} style={{ ...CARD, padding: 16, display: 'flex', flexDirection: 'column', gap: 10 }}>
      <div style={{ ...Typography.small, fontWeight: 600, color: Functional.xpGold }}>{texts.needsConfirmation}</div>
      <div style={{ ...Typography.body, color: TextColor.primary, userSelect: 'text', overflowWrap: 'anywhere' }}>{request.summary}</div>
      {applied ? <div style={{ ...Typography.small, color: TextColor.secondary }}>{applied}</div> : null}
      <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8 }}>
        <button type="button" onClick={() => useAgentStore.getState().reject()} style={{ ...button, background: accent.tint, color: accent.primary }}>
          {texts.reject}
        </button>
        <button
          type="button"
          onClick={() => useAgentStore.getState().approve()}
          style={{ ...button, background: danger ? Functional.danger : accent.primary, color: danger ? onDanger(theme) : accent.onPrimary }}
        >
          {texts.approve}
        </button>
      </div>
    </div>
  );
}

/** Shown on the assistant's side while the agent works without text yet. */
export function ThinkingIndicator() {
  const locale = useLocale();
  return (
    <div
      role="status"
      style={{
        ...CARD,
        alignSelf: 'flex-start',
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        padding: '9px 14px',
        borderRadius: 18,
        borderBottomLeftRadius: 6,
      }}
    >
      <motion.span
        aria-hidden
        animate={{ rotate: 360 }}
        transition={{ repeat: Infinity, ease: 'linear', duration: 0.9 }}
        style={{ width: 14, height: 14, borderRadius: 7, border: `2px solid ${TextColor.dim}`, borderTopColor: TextColor.secondary, display: 'inline-block' }}
      />
      <span style={{ ...Typography.small, color: TextColor.secondary }}>{AGENT_SCREEN_TEXTS[locale].thinking}</span>
    </div>
  );
}
