/** The column both account screens share. */
import type { ReactNode } from 'react';
import { useScrollMemory } from '../../nav/scrollMemory';
import { Surface } from '../../components/tokens';

export function AccountLayout({ testId, children }: { testId: string; children?: ReactNode }) {
  const scroll = useScrollMemory();
  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid={testId} style={{ padding: '28px 36px 64px', boxSizing: 'border-box' }}>
        <div style={{ maxWidth: 560, margin: '0 auto', display: 'flex', flexDirection: 'column', gap: 24 }}>{children}</div>
      </div>
    </div>
  );
}
