import { useEffect, useState } from 'react';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { ChatMessage } from '../../agent/store';
import { MarkdownText } from './MarkdownText';
import { CHAT_TEXTS } from './chatScreen.texts';

const COPIED_MS = 1500;

function BubbleAction({ icon, text, label, onPress }: { icon: string; text: string; label: string; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      onMouseEnter={() => setHover(true)}
      onMouseLeave={() => setHover(false)}
      style={{
        ...plainButton,
        ...Typography.caption,
        display: 'flex',
        alignItems: 'center',
        gap: 4,
        minHeight: 32,
        padding: '0 8px',
        borderRadius: 8,
        color: TextColor.muted,
        background: hover ? Surface.hover : 'transparent',
      }}
    >
      <Icon name={icon} size={16} color={TextColor.muted} />
      {text}
    </button>
  );
}

/** One user or assistant message; finished answers get Copy and Report. */
export function MessageBubble({ message, streaming, onReport }: { message: ChatMessage; streaming: boolean; onReport?: (message: ChatMessage) => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const texts = CHAT_TEXTS[locale];
  const [copied, setCopied] = useState(false);
  const user = message.role === 'user';

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = () => {
    navigator.clipboard.writeText(message.text).then(
      () => setCopied(true),
      () => {},
    );
  };

  return (
    <div data-role={message.role} style={{ display: 'flex', flexDirection: 'column', alignItems: user ? 'flex-end' : 'flex-start', gap: 4 }}>
      <div
        className="agent-bubble"
        style={{
          maxWidth: '85%',
          borderRadius: 18,
          [user ? 'borderBottomRightRadius' : 'borderBottomLeftRadius']: 6,
          padding: '9px 14px',
          background: user ? accent.primary : Surface.card,
          color: user ? accent.onPrimary : TextColor.primary,
          boxSizing: 'border-box',
        }}
      >
        {user ? (
          <div style={{ ...Typography.body, whiteSpace: 'pre-wrap', overflowWrap: 'anywhere', userSelect: 'text' }}>{message.text}</div>
        ) : (
          <MarkdownText text={message.text} />
        )}
      </div>
      {!user && !streaming ? (
        <div style={{ display: 'flex', gap: 4 }}>
          <BubbleAction icon={copied ? 'check' : 'content_copy'} text={copied ? texts.copied : texts.copy} label={texts.copyLabel} onPress={copy} />
          {onReport ? <BubbleAction icon="flag" text={texts.report} label={texts.reportLabel} onPress={() => onReport(message)} /> : null}
        </div>
      ) : null}
    </div>
  );
}
