import type { ReactNode } from 'react';
import { useTopBarTitle, TopBarTitleText } from '../nav/topBarTitle';
import { useCoachTarget } from '../tour/coachTarget';
import { PressableScale } from './motion';
import { TextColor, Typography } from './tokens';
import { useAccent } from './useFrameSettings';

export interface PageHeaderAction {
  label: string;
  onPress: () => void;
  /** Coach-target id the tour points at. */
  coach?: string;
}

export function PageHeader({ title, leading, action, right, meta }: { title: ReactNode; leading?: ReactNode; action?: PageHeaderAction; right?: ReactNode; meta?: ReactNode }) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 12, position: 'relative', zIndex: 20 }}>
      <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12 }}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 10, minWidth: 0 }}>
          {leading}
          <h1 style={{ ...Typography.display, color: TextColor.primary, margin: 0 }}>{title}</h1>
        </div>
        {right || action ? (
          <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
            {right}
            {action ? <HeaderAction action={action} /> : null}
          </div>
        ) : null}
      </div>
      {meta}
    </div>
  );
}

function HeaderAction({ action }: { action: PageHeaderAction }) {
  const accent = useAccent();
  const coachRef = useCoachTarget<HTMLButtonElement>(action.coach);
  return (
    <PressableScale
      ref={coachRef}
      onClick={action.onPress}
      style={{ height: 40, padding: '0 20px', borderRadius: 10, background: accent.primary, color: accent.onPrimary, fontSize: 14, lineHeight: '20px', fontWeight: 600 }}
    >
      {action.label}
    </PressableScale>
  );
}

/** Draws nothing in the desktop frame; registers the title for the narrow-window top bar. */
export function LargeTitle({ children, leading }: { children: ReactNode; leading?: ReactNode }) {
  useTopBarTitle(
    <div style={{ display: 'flex', alignItems: 'center', gap: 8, minWidth: 0 }}>
      {leading}
      <TopBarTitleText>{children}</TopBarTitleText>
    </div>,
    typeof children === 'string' ? children : 'title',
  );
  return null;
}

/** The desktop window is never the mobile tier. */
export function useIsMobileShell(): boolean {
  return false;
}
