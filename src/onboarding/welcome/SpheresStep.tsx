/** Switches off the spheres that do not apply; rest and the last visible sphere stay. */
import { SphereDot } from '../../components/controls/indicators';
import { Toggle } from '../../components/controls/Toggle';
import { Border, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { canHideSphere, useAppStore } from '../../store/appStore';
import type { Sphere } from '../../domain/types';
import { StepParagraph, StepTitle } from './StepPage';
import type { WelcomeTexts } from './stepTypes';

function SphereSwitch({ sphere, locked }: { sphere: Sphere; locked: boolean }) {
  const on = !sphere.isArchived;
  const flip = () => {
    if (!locked) useAppStore.getState().updateSphere(sphere.id, { isArchived: on });
  };
  const name = typeof sphere.name === 'string' ? sphere.name : '';
  return (
    <div
      role="switch"
      aria-checked={on}
      aria-disabled={locked}
      aria-label={name}
      tabIndex={locked ? -1 : 0}
      data-testid={`welcome-sphere-${sphere.id}`}
      onClick={flip}
      onKeyDown={(e) => {
        if (e.key === ' ' || e.key === 'Enter') {
          e.preventDefault();
          flip();
        }
      }}
      style={{
        minHeight: 44,
        boxSizing: 'border-box',
        padding: '10px 16px',
        display: 'flex',
        alignItems: 'center',
        gap: 8,
        cursor: locked ? 'default' : 'pointer',
        opacity: on ? 1 : 0.5,
      }}
    >
      <SphereDot sphereId={sphere.id} showLabel={false} />
      <span style={{ ...Typography.bodyMed, flex: 1, minWidth: 0, color: on ? TextColor.primary : TextColor.muted }}>{name}</span>
      {/* The row is the switch; the toggle only shows its state. */}
      <span aria-hidden style={{ pointerEvents: 'none', display: 'flex' }}>
        <Toggle value={on} onValueChange={() => undefined} />
      </span>
    </div>
  );
}

export function SpheresStep({ t }: { t: WelcomeTexts }) {
  const spheres = useAppStore((s) => s.spheres);
  return (
    <>
      <StepTitle>{t.spheresTitle}</StepTitle>
      <StepParagraph>{t.spheresBody}</StepParagraph>
      <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
        {spheres.map((sphere, i) => (
          <div key={sphere.id}>
            {i > 0 ? <div style={{ height: 1, marginLeft: 16, background: Border.hairline }} /> : null}
            <SphereSwitch sphere={sphere} locked={!sphere.isArchived && !canHideSphere(spheres, sphere.id)} />
          </div>
        ))}
      </div>
    </>
  );
}
