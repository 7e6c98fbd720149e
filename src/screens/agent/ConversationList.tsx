import { useState } from 'react';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useAgentStore } from '../../agent/store';
import { AGENT_SCREEN_TEXTS } from './agentScreen.texts';

/** The stored conversations, newest first, with a new-chat button; deleting one does not ask. */
export function ConversationList({ fill = false, onPick }: { fill?: boolean; onPick?: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const texts = AGENT_SCREEN_TEXTS[locale];
  const conversations = useAgentStore((s) => s.conversations);
  const openId = useAgentStore((s) => s.conversationId);
  const [hovered, setHovered] = useState<string | null>(null);

  return (
    <div style={{ width: fill ? '100%' : 240, flex: 'none', display: 'flex', flexDirection: 'column', gap: 8, minHeight: 0 }}>
      <button
        type="button"
        onClick={() => {
          useAgentStore.getState().newConversation();
          onPick?.();
        }}
        style={{
          ...plainButton,
          ...Typography.small,
          fontWeight: 700,
          height: 36,
          borderRadius: 10,
          background: accent.tint,
          color: accent.primary,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 6,
        }}
      >
        <Icon name="add" size={18} color={accent.primary} />
        {texts.newChat}
      </button>
      <div role="list" style={{ display: 'flex', flexDirection: 'column', gap: 2, overflowY: 'auto', minHeight: 0 }}>
        {conversations.length === 0 ? (
          <div style={{ ...Typography.small, color: TextColor.secondary, padding: '8px 10px' }}>{texts.noConversations}</div>
        ) : (
          conversations.map((c) => {
            const open = c.id === openId;
            return (
              <div
                key={c.id}
                role="listitem"
                onMouseEnter={() => setHovered(c.id)}
                onMouseLeave={() => setHovered((h) => (h === c.id ? null : h))}
                style={{
                  display: 'flex',
                  alignItems: 'center',
                  height: 36,
                  padding: '0 4px 0 10px',
                  borderRadius: Radius.chip,
                  background: open ? Surface.active : hovered === c.id ? Surface.hover : 'transparent',
                }}
              >
                <button
                  type="button"
                  onClick={() => {
                    void useAgentStore.getState().openConversation(c.id);
                    onPick?.();
                  }}
                  style={{
                    ...plainButton,
                    ...Typography.small,
                    fontWeight: open ? 700 : 400,
                    color: TextColor.primary,
                    flex: 1,
                    minWidth: 0,
                    height: '100%',
                    textAlign: 'left',
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                    whiteSpace: 'nowrap',
                  }}
                >
                  {c.title}
                </button>
                <button
                  type="button"
                  aria-label={texts.deleteConversation}
                  onClick={() => void useAgentStore.getState().removeConversation(c.id)}
                  style={{ ...plainButton, width: 24, height: 24, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
                >
                  <Icon name="delete" size={16} color={TextColor.muted} />
                </button>
              </div>
            );
          })
        )}
      </div>
    </div>
  );
}
