/** Seven first actions on the today screen, until all are done or the user hides them for good. */
import { memo, useEffect, useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { Icon } from '../../components/Icon';
import { PressableScale } from '../../components/motion';
import { Functional, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { getFirstStepsCollapsed, getFirstStepsDismissed, setFirstStepsCollapsed, setFirstStepsDismissed } from '../../platform/devicePrefs';
import { useAppStore } from '../../store/appStore';
import { FIRST_STEPS, deriveFirstSteps, type FirstStepId } from '../onboardingRules';
import { canShowSection, startTourAt } from '../startTour';
import { FIRST_STEPS_TEXTS } from './firstSteps.texts';

function Marker({ done }: { done: boolean }) {
  return (
    <span
      aria-hidden
      style={{
        width: 18,
        height: 18,
        boxSizing: 'border-box',
        borderRadius: 9,
        flexShrink: 0,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        border: `1.5px solid ${done ? Functional.success : TextColor.secondary}`,
        background: done ? Functional.success : 'transparent',
      }}
    >
      {done ? <Icon name="check" size={11} weight={700} color={Surface.card} /> : null}
    </span>
  );
}

function StepRow({ id, done }: { id: FirstStepId; done: boolean }) {
  const t = FIRST_STEPS_TEXTS[useLocale()];
  const accent = useAccent();
  const navigate = useNavigate();
  const item = FIRST_STEPS.find((step) => step.id === id)!;
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 10 }}>
      <PressableScale data-testid={`first-step-${id}`} data-done={done} onClick={() => navigate(item.route)} style={{ flex: 1, minWidth: 0, display: 'flex', alignItems: 'center', gap: 10, textAlign: 'left' }}>
        <Marker done={done} />
        <span style={{ fontSize: 15, lineHeight: '20px', color: done ? TextColor.muted : TextColor.primary, textDecoration: done ? 'line-through' : 'none' }}>{t.steps[id]}</span>
      </PressableScale>
      {!done && canShowSection(item.section) ? (
        <PressableScale
          data-testid={`first-step-show-${id}`}
          onClick={() => startTourAt(item.section)}
          style={{ ...Typography.smallMed, color: accent.primary, padding: 8, margin: -8, flexShrink: 0 }}
        >
          {t.showMe}
        </PressableScale>
      ) : null}
    </div>
  );
}

/** Redrawn only when a step turns done or undone, not on every change of the records. */
export const FirstStepsCard = memo(function FirstStepsCard() {
  const t = FIRST_STEPS_TEXTS[useLocale()];
  const doneFlags = useAppStore((s) => deriveFirstSteps(s).map((item) => (item.done ? '1' : '0')).join(''));
  const items = useMemo(() => FIRST_STEPS.map(({ id }, i) => ({ id, done: doneFlags[i] === '1' })), [doneFlags]);
  // Read once: afterwards the card's own state is the truth.
  const [dismissed, setDismissed] = useState(getFirstStepsDismissed);
  const [collapsed, setCollapsed] = useState(getFirstStepsCollapsed);
  const doneCount = items.filter((item) => item.done).length;
  const allDone = doneCount === items.length;

  useEffect(() => {
    if (allDone && !dismissed) {
      setFirstStepsDismissed(true);
      setDismissed(true);
    }
  }, [allDone, dismissed]);

  if (dismissed || allDone) return null;
  const hide = () => {
    setFirstStepsDismissed(true);
    setDismissed(true);
  };
  const toggle = () => {
    setFirstStepsCollapsed(!collapsed);
    setCollapsed(!collapsed);
  };
  return (
    <section data-testid="first-steps" style={{ background: Surface.card, borderRadius: Radius.card, padding: 16, display: 'flex', flexDirection: 'column', gap: 12 }}>
      <PressableScale
        data-testid="first-steps-header"
        aria-expanded={!collapsed}
        aria-label={collapsed ? t.expand : t.collapse}
        onClick={toggle}
        scaleTo={0.98}
        style={{ display: 'flex', alignItems: 'center', gap: 8, textAlign: 'left' }}
      >
        <span style={{ ...Typography.h2, fontWeight: 600, color: TextColor.primary, flex: 1, minWidth: 0 }}>{t.title}</span>
        <span data-testid="first-steps-count" style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>
          {t.progress(doneCount, items.length)}
        </span>
        <Icon name={collapsed ? 'expand_more' : 'expand_less'} size={13} color={TextColor.secondary} />
      </PressableScale>
      {collapsed ? null : (
        <>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
            {items.map((item) => (
              <StepRow key={item.id} id={item.id} done={item.done} />
            ))}
          </div>
          <PressableScale data-testid="first-steps-hide" onClick={hide} style={{ ...Typography.small, color: TextColor.muted, alignSelf: 'flex-start' }}>
            {t.hide}
          </PressableScale>
        </>
      )}
    </section>
  );
});
