/** Keeps a fault inside the schedule in the schedule: a message and a way to draw it again. */
import { Component, type ReactNode } from 'react';
import { useLocale } from '../../components/useFrameSettings';
import { TextColor, Typography } from '../../components/tokens';
import { DialogButton } from './formParts';
import { SCHEDULE_TEXTS } from './schedule.texts';

export class ScreenBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  override render() {
    return this.state.failed ? <FaultMessage onRetry={() => this.setState({ failed: false })} /> : this.props.children;
  }
}

function FaultMessage({ onRetry }: { onRetry: () => void }) {
  const t = SCHEDULE_TEXTS[useLocale()];
  return (
    <div role="alert" style={{ padding: 36, display: 'flex', flexDirection: 'column', gap: 12, alignItems: 'flex-start' }}>
      <p style={{ ...Typography.h3, margin: 0, color: TextColor.primary }}>{t.fault}</p>
      <DialogButton label={t.retry} tone="accent" onPress={onRetry} />
    </div>
  );
}
