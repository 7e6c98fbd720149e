import { useRef, useState, type KeyboardEvent } from 'react';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useAgentStore, type AgentStatus } from '../../agent/store';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { CoachView } from '../../tour/coachTarget';
import { AGENT_SCREEN_TEXTS } from './agentScreen.texts';
import { autoHeightStyle, useAutoHeight } from './autoHeight';

const MIN_HEIGHT = 32;
const MAX_HEIGHT = 160;

/** Whether Enter sends: without Shift and not while an input method composes a character. */
export const enterSends = (e: Pick<KeyboardEvent, 'key' | 'shiftKey'> & { nativeEvent: { isComposing?: boolean } }) =>
  e.key === 'Enter' && !e.shiftKey && !e.nativeEvent.isComposing;

export const isRunning = (status: AgentStatus) => status === 'streaming' || status === 'awaiting-confirm';

/** The message input with Send, which turns into Stop while the agent runs. */
export function Composer() {
  const locale = useLocale();
  const accent = useAccent();
  const texts = AGENT_SCREEN_TEXTS[locale];
  const status = useAgentStore((s) => s.status);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const [text, setText] = useState('');
  const box = useRef<HTMLTextAreaElement>(null);
  useAutoHeight(box, text, MIN_HEIGHT, MAX_HEIGHT);
  const running = isRunning(status);
  const canSend = status === 'idle' && text.trim() !== '';

  const submit = () => {
    const message = text.trim();
    if (!message || useAgentStore.getState().status !== 'idle') return;
    setText('');
    void useAgentStore.getState().send(message, timeFormat);
  };

  return (
    <CoachView
      target="agent.entry"
      style={{ display: 'flex', alignItems: 'flex-end', gap: 8, padding: '6px 6px 6px 14px', background: Surface.card, borderRadius: Radius.card }}
    >
      <textarea
        ref={box}
        value={text}
        rows={1}
        placeholder={texts.askPlaceholder}
        aria-label={texts.askPlaceholder}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (!enterSends(e)) return;
          e.preventDefault();
          submit();
        }}
        style={{
          flex: 1,
          resize: 'none',
          border: 'none',
          outline: 'none',
          background: 'transparent',
          color: TextColor.primary,
          fontFamily: Typography.body.fontFamily,
          fontSize: 15,
          lineHeight: '20px',
          padding: '6px 0',
          ...autoHeightStyle(MIN_HEIGHT, MAX_HEIGHT),
        }}
      />
      {running ? (
        <button
          type="button"
          aria-label={texts.stop}
          onClick={() => useAgentStore.getState().stop()}
          style={{ ...plainButton, width: 32, height: 32, borderRadius: 16, background: Surface.active, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
        >
          <Icon name="stop" size={18} color={TextColor.primary} />
        </button>
      ) : (
        <button
          type="button"
          aria-label={texts.send}
          disabled={!canSend}
          onClick={submit}
          style={{
            ...plainButton,
            width: 32,
            height: 32,
            borderRadius: 16,
            background: accent.primary,
            opacity: canSend ? 1 : 0.35,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
          }}
        >
          <Icon name="arrow_upward" size={18} color={accent.onPrimary} />
        </button>
      )}
    </CoachView>
  );
}
