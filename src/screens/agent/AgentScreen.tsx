import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { EmptyState } from '../../components/EmptyState';
import { PageHeader } from '../../components/PageHeader';
import { ContentMaxWidth, Functional, Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { isChoiceActive, isThinking, setNavigator, useAgentStore, type ChatMessage } from '../../agent/store';
import { ChoiceCard, ConfirmCard, ThinkingIndicator, ToolCallCard } from './cards';
import { Composer } from './Composer';
import { ConversationList } from './ConversationList';
import { HeaderToggle, KeySetup, KeyToggle } from './KeySetup';
import { MessageBubble } from './MessageBubble';
import { ModelPicker } from './ModelPicker';
import { ReportDialog } from './ReportDialog';
import { promptBefore } from './report';
import { CHAT_TEXTS } from './chatScreen.texts';
import { APP_VERSION } from '../about/appInfo';

function MessageItem({ message, last, onReport }: { message: ChatMessage; last: boolean; onReport: (m: ChatMessage) => void }) {
  const status = useAgentStore((s) => s.status);
  const messages = useAgentStore((s) => s.messages);
  if (message.role === 'tool') {
    return message.choices ? <ChoiceCard message={message} active={isChoiceActive(messages, message.id, status)} /> : <ToolCallCard message={message} />;
  }
  if (message.text.trim() === '') return null;
  return <MessageBubble message={message} streaming={last && status === 'streaming'} onReport={onReport} />;
}

function ConversationPanel({ hidden, onReport }: { hidden: boolean; onReport: (m: ChatMessage) => void }) {
  const texts = CHAT_TEXTS[useLocale()];
  const messages = useAgentStore((s) => s.messages);
  const status = useAgentStore((s) => s.status);
  const pending = useAgentStore((s) => s.pending);
  const error = useAgentStore((s) => s.error);
  const thinking = isThinking(status, messages);
  const end = useRef<HTMLDivElement>(null);

  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' });
  }, [messages.length, pending, thinking]);

  return (
    <div
      data-testid="agent-conversation"
      style={{ display: hidden ? 'none' : 'flex', flexDirection: 'column', gap: 12, flex: 1, minWidth: 0, maxWidth: 760, margin: '0 auto', minHeight: 0 }}
    >
      <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', display: 'flex', flexDirection: 'column', gap: 12, padding: '8px 0 16px' }}>
        {messages.length === 0 ? (
          <EmptyState icon="auto_awesome" title={texts.emptyTitle} subtitle={texts.emptyText} />
        ) : (
          messages.map((m, i) => <MessageItem key={m.id} message={m} last={i === messages.length - 1} onReport={onReport} />)
        )}
        {thinking ? <ThinkingIndicator /> : null}
        {pending ? <ConfirmCard request={pending} /> : null}
        <div ref={end} />
      </div>
      {error ? <div style={{ fontSize: 13, lineHeight: '18px', color: Functional.danger }}>{error}</div> : null}
      <Composer />
    </div>
  );
}

/** The agent's chat: conversations, messages, composer and the key form. */
export function AgentScreen() {
  const texts = CHAT_TEXTS[useLocale()];
  const navigate = useNavigate();
  const keyState = useAgentStore((s) => s.keyState);
  const model = useAgentStore((s) => s.model);
  const [listOpen, setListOpen] = useState(false);
  const [keyOpen, setKeyOpen] = useState(false);
  const [reporting, setReporting] = useState<ChatMessage | null>(null);

  useEffect(() => {
    void useAgentStore.getState().init();
  }, []);

  useEffect(() => {
    setNavigator((route) => void navigate(route));
    return () => setNavigator(null);
  }, [navigate]);

  if (keyState === 'unknown') return null;
  const hasKey = keyState === 'present';

  const listToggle = <HeaderToggle icon="side_navigation" label={texts.conversations} active={listOpen} onPress={() => setListOpen((o) => !o)} />;

  const toggleKey = () => {
    (document.activeElement as HTMLElement | null)?.blur?.();
    setKeyOpen((o) => !o);
  };

  return (
    <div
      data-testid="agent-screen"
      style={{
        background: Surface.canvas,
        height: '100%',
        boxSizing: 'border-box',
        padding: 32,
        display: 'flex',
        flexDirection: 'column',
        gap: 24,
        maxWidth: ContentMaxWidth + 64,
        margin: '0 auto',
        width: '100%',
        minHeight: 0,
      }}
    >
      <PageHeader
        title={texts.title}
        leading={hasKey ? listToggle : undefined}
        right={
          hasKey ? (
            <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
              <ModelPicker />
              <KeyToggle active={keyOpen} onPress={toggleKey} />
            </div>
          ) : undefined
        }
      />
      {!hasKey ? (
        <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', display: 'flex', justifyContent: 'center', alignItems: 'flex-start', padding: '8px 0 64px' }}>
          <KeySetup />
        </div>
      ) : (
        <div style={{ flex: 1, minHeight: 0, display: 'flex', gap: 20 }}>
          {listOpen ? <ConversationList onPick={() => setKeyOpen(false)} /> : null}
          <ConversationPanel hidden={keyOpen} onReport={setReporting} />
          {keyOpen ? (
            <div style={{ flex: 1, minWidth: 0, overflowY: 'auto' }}>
              <KeySetup onClose={() => setKeyOpen(false)} />
            </div>
          ) : null}
        </div>
      )}
      <ReportDialog
        visible={reporting !== null}
        onClose={() => setReporting(null)}
        answer={reporting?.text ?? ''}
        prompt={reporting ? promptBefore(useAgentStore.getState().messages, reporting.id) : ''}
        model={model}
        appVersion={APP_VERSION}
      />
    </div>
  );
}
