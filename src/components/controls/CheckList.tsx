import type { ReactNode } from 'react';
import { Icon } from '../Icon';
import { plainButton } from '../motion';
import { Border, Functional, Surface, TextColor, Typography } from '../tokens';
import { useAccent } from '../useFrameSettings';

export type CheckTone = 'good' | 'fair' | 'weak';

export const TONE_COLOUR: Readonly<Record<CheckTone, string>> = {
  good: Functional.success,
  fair: Functional.xpGold,
  weak: TextColor.muted,
};

export interface CheckItem {
  id: string;
  label: string;
  hint?: string;
  ok: boolean;
  manual?: boolean;
}

function Marker({ ok }: { ok: boolean }) {
  const accent = useAccent();
  return (
    <span
      style={{
        width: 20,
        height: 20,
        borderRadius: 10,
        boxSizing: 'border-box',
        marginTop: 1,
        flexShrink: 0,
        border: `1.5px solid ${ok ? accent.primary : Border.hover}`,
        background: ok ? accent.primary : 'transparent',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      {ok ? <Icon name="check" size={12} color={accent.onPrimary} /> : null}
    </span>
  );
}

export function CheckList({ title, verdict, tone, items, onToggle }: { title: ReactNode; verdict: ReactNode; tone: CheckTone; items: readonly CheckItem[]; onToggle?: (id: string) => void }) {
  return (
    <div style={{ background: Surface.elevated, borderRadius: 12, border: `1px solid ${Border.hairline}`, padding: 14, display: 'flex', flexDirection: 'column', gap: 16 }}>
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'baseline', justifyContent: 'space-between', gap: 8 }}>
        <span style={{ ...Typography.h3, color: TextColor.primary }}>{title}</span>
        <span style={{ ...Typography.smallMed, color: TONE_COLOUR[tone] }}>{verdict}</span>
      </div>
      {items.map((item) => {
        const body = (
          <>
            <Marker ok={item.ok} />
            <span style={{ display: 'flex', flexDirection: 'column' }}>
              <span style={{ ...Typography.smallMed, color: item.ok ? TextColor.secondary : TextColor.primary }}>{item.label}</span>
              {!item.ok && item.hint ? <span style={{ ...Typography.small, color: TextColor.muted }}>{item.hint}</span> : null}
            </span>
          </>
        );
        const row = { display: 'flex', alignItems: 'flex-start', gap: 10, textAlign: 'left' as const };
        return item.manual ? (
          <button key={item.id} type="button" role="checkbox" aria-checked={item.ok} aria-label={item.label} onClick={() => onToggle?.(item.id)} style={{ ...plainButton, ...row }}>
            {body}
          </button>
        ) : (
          <div key={item.id} role="checkbox" aria-checked={item.ok} aria-readonly aria-label={item.label} style={row}>
            {body}
          </div>
        );
      })}
    </div>
  );
}
