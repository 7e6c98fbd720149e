import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Icon } from './Icon';
import { RevealView, plainButton } from './motion';
import { SHARED_TEXTS } from './shared.texts';
import { Surface, TextColor, Typography } from './tokens';
import { useAccent, useLocale } from './useFrameSettings';

export interface EmptyStateProps {
  icon?: string;
  title: ReactNode;
  subtitle?: ReactNode;
  actionLabel?: string;
  onAction?: () => void;
  /** The action's colour; primary text without it. */
  accent?: string;
}

export function EmptyState({ icon = 'inbox', title, subtitle, actionLabel, onAction, accent }: EmptyStateProps) {
  return (
    <RevealView duration={260} style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 8, padding: '48px 24px' }}>
      <Icon name={icon} size={32} color={TextColor.dim} />
      <div style={{ ...Typography.h3, color: TextColor.secondary, textAlign: 'center', marginTop: 4 }}>{title}</div>
      {subtitle ? <div style={{ ...Typography.small, color: TextColor.secondary, textAlign: 'center', maxWidth: 360 }}>{subtitle}</div> : null}
      {actionLabel && onAction ? (
        <button type="button" onClick={onAction} style={{ ...plainButton, ...Typography.bodyMed, fontWeight: 600, minHeight: 44, padding: '0 12px', color: accent ?? TextColor.primary }}>
          {actionLabel}
        </button>
      ) : null}
    </RevealView>
  );
}

/** Whether the router has an entry to go back to (React Router counts entries from 0). */
export function canGoBackInRouter(): boolean {
  const idx = (window.history.state as { idx?: number } | null)?.idx;
  return typeof idx === 'number' && idx > 0;
}

export function NotFound({ title, fallback }: { title: ReactNode; fallback: string }) {
  const locale = useLocale();
  const accent = useAccent();
  const navigate = useNavigate();
  const texts = SHARED_TEXTS[locale];
  const goBack = () => (canGoBackInRouter() ? navigate(-1) : navigate(fallback, { replace: true }));
  return (
    <div style={{ flex: 1, height: '100%', background: Surface.canvas, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
      <EmptyState icon="search_off" title={title} subtitle={texts.notFoundBody} actionLabel={texts.goBack} onAction={goBack} accent={accent.primary} />
    </div>
  );
}
