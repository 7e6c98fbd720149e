/** Keeps a fault inside one screen: a message in its place with a way out, never a blank window. */
import { Component, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { canGoBackInRouter } from '../components/EmptyState';
import { Icon } from '../components/Icon';
import { plainButton } from '../components/motion';
import { Surface, TextColor, Typography } from '../components/tokens';
import { useAccent, useLocale } from '../components/useFrameSettings';
import { SCREEN_BOUNDARY_TEXTS } from './screenBoundary.texts';

function Fallback({ onRetry, fallbackPath }: { onRetry: () => void; fallbackPath: string }) {
  const locale = useLocale();
  const accent = useAccent();
  const navigate = useNavigate();
  const texts = SCREEN_BOUNDARY_TEXTS[locale];
  const back = () => (canGoBackInRouter() ? navigate(-1) : navigate(fallbackPath, { replace: true }));
  return (
    <div role="alert" data-testid="screen-fault" style={{ flex: 1, height: '100%', background: Surface.canvas, display: 'flex', flexDirection: 'column', alignItems: 'center', justifyContent: 'center' }}>
      <Icon name="error" size={32} color={TextColor.dim} />
      <div style={{ ...Typography.h3, color: TextColor.secondary, textAlign: 'center', marginTop: 12 }}>{texts.title}</div>
      <div style={{ ...Typography.small, color: TextColor.secondary, textAlign: 'center', maxWidth: 360, marginTop: 8 }}>{texts.body}</div>
      <div style={{ display: 'flex', gap: 12, marginTop: 8 }}>
        <button type="button" onClick={onRetry} style={{ ...plainButton, ...Typography.bodyMed, fontWeight: 600, minHeight: 44, padding: '0 12px', color: accent.primary }}>
          {texts.retry}
        </button>
        <button type="button" onClick={back} style={{ ...plainButton, ...Typography.bodyMed, minHeight: 44, padding: '0 12px', color: TextColor.secondary }}>
          {texts.back}
        </button>
      </div>
    </div>
  );
}

export class ScreenBoundary extends Component<{ fallbackPath: string; children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  override componentDidCatch(error: unknown) {
    console.error('screen fault', error);
  }

  override render() {
    if (this.state.failed) return <Fallback fallbackPath={this.props.fallbackPath} onRetry={() => this.setState({ failed: false })} />;
    return this.props.children;
  }
}
