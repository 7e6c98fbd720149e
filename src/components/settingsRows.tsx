/** Section headers and the rows of settings-style lists. */
import type { MouseEvent, ReactNode } from 'react';
import { useState } from 'react';
import { motion } from 'motion/react';
import { Icon } from './Icon';
import { plainButton } from './motion';
import { Border, Functional, Surface, TextColor, Typography, withAlpha } from './tokens';
import { useAccent } from './useFrameSettings';

export function SectionHeader({ title, count, tone = 'neutral' }: { title: ReactNode; count?: ReactNode; tone?: 'neutral' | 'danger' }) {
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'baseline', gap: 8, padding: '0 4px' }}>
      <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{title}</h2>
      {count !== undefined ? (
        <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 500, color: tone === 'danger' ? Functional.danger : TextColor.secondary }}>{count}</span>
      ) : null}
    </div>
  );
}

const raisedStyle = (raised?: boolean) => (raised ? { position: 'relative' as const, zIndex: 40 } : null);

export function SettingsSection({ title, raised, children }: { title: ReactNode; raised?: boolean; children?: ReactNode }) {
  return (
    <section style={{ display: 'flex', flexDirection: 'column', gap: 8, ...raisedStyle(raised) }}>
      <SectionHeader title={title} />
      {children}
    </section>
  );
}

export function SettingsGroup({ clip = true, raised, children }: { clip?: boolean; raised?: boolean; children?: ReactNode }) {
  return <div style={{ background: Surface.card, borderRadius: 12, overflow: clip ? 'hidden' : 'visible', ...raisedStyle(raised) }}>{children}</div>;
}

export function RowDivider() {
  return <div role="separator" style={{ height: 1, background: Border.hairline, marginLeft: 16 }} />;
}

export interface SettingRowProps {
  leading?: ReactNode;
  title: ReactNode;
  desc?: ReactNode;
  control?: ReactNode;
  stacked?: boolean;
  help?: ReactNode;
  danger?: boolean;
  onPress?: () => void;
  children?: ReactNode;
}

export function SettingRow({ leading, title, desc, control, stacked, help, danger, onPress, children }: SettingRowProps) {
  const [pressed, setPressed] = useState(false);
  const head = (
    <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12, minHeight: 24 }}>
      {leading}
      <div style={{ display: 'flex', flexDirection: 'column', gap: 2, minWidth: 140, flex: 1 }}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 6 }}>
          <span
            style={{
              fontSize: 15,
              lineHeight: '20px',
              color: danger ? Functional.danger : TextColor.primary,
              display: '-webkit-box',
              WebkitLineClamp: 2,
              WebkitBoxOrient: 'vertical',
              overflow: 'hidden',
            }}
          >
            {title}
          </span>
          {help}
        </div>
        {desc ? <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{desc}</span> : null}
      </div>
      {control && !stacked ? <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 10, marginLeft: 'auto' }}>{control}</div> : null}
      {onPress ? <Icon name="chevron_right" size={14} color={TextColor.dim} /> : null}
    </div>
  );
  const body = (
    <>
      {head}
      {control && stacked ? <div style={{ display: 'flex', justifyContent: 'space-between', gap: 10, marginTop: 8 }}>{control}</div> : null}
      {children}
    </>
  );
  const box = { minHeight: 44, padding: '10px 16px', boxSizing: 'border-box' as const, display: 'flex', flexDirection: 'column' as const, justifyContent: 'center', width: '100%' };
  if (!onPress) return <div style={box}>{body}</div>;
  return (
    <button
      type="button"
      onClick={onPress}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      style={{ ...plainButton, ...box, background: pressed ? Surface.hover : 'transparent' }}
    >
      {body}
    </button>
  );
}

export function RowButton({ label, onPress, disabled, busy, tone = 'accent' }: { label: ReactNode; onPress: (e: MouseEvent<HTMLButtonElement>) => void; disabled?: boolean; busy?: boolean; tone?: 'accent' | 'danger' }) {
  const accent = useAccent();
  const colour = tone === 'danger' ? Functional.danger : accent.primary;
  return (
    <button
      type="button"
      onClick={onPress}
      disabled={disabled || busy}
      aria-busy={busy || undefined}
      style={{
        ...plainButton,
        height: 32,
        padding: '0 14px',
        borderRadius: 10,
        background: tone === 'danger' ? withAlpha(Functional.danger, 0.12) : accent.tint,
        color: colour,
        fontSize: 15,
        lineHeight: '20px',
        fontWeight: 500,
        opacity: disabled && !busy ? 0.5 : 1,
        cursor: disabled || busy ? 'default' : 'pointer',
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      {busy ? <Spinner colour={colour} /> : label}
    </button>
  );
}

export function Spinner({ colour, size = 14 }: { colour: string; size?: number }) {
  return (
    <motion.span
      role="progressbar"
      animate={{ rotate: 360 }}
      transition={{ duration: 0.8, ease: 'linear', repeat: Infinity }}
      style={{
        width: size,
        height: size,
        borderRadius: '50%',
        border: `2px solid ${withAlpha(colour, 0.3)}`,
        borderTopColor: colour,
        boxSizing: 'border-box',
        display: 'inline-block',
      }}
    />
  );
}
