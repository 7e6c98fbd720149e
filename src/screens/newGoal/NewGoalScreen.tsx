/** The new goal sheet; creating continues into the goal's first step. */
import { useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { Icon } from '../../components/Icon';
import { PressableScale, RevealView } from '../../components/motion';
import { Border, OverlaySurface, Scrim, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useCloseOverlay } from '../../nav/OverlaySlot';
import { useAppStore } from '../../store/appStore';
import { useCoachTarget } from '../../tour/coachTarget';
import { DeadlineGroup } from './DeadlineGroup';
import { DiscardCard } from './DiscardCard';
import { FieldStyles } from './formParts';
import { GoalCheck } from './GoalCheck';
import { canCreate, choosePrimary, deadlineInvalid, goalCheck, goalInput, hasInput, initialGoalForm, toggleConfirmed, toggleExtra, type GoalFormState } from './goalForm';
import { NameGroup } from './NameGroup';
import { NEW_GOAL_TEXTS } from './newGoal.texts';
import { PlanGroup } from './PlanGroup';
import { SphereGroup } from './SphereGroup';

export function NewGoalScreen() {
  const locale = useLocale();
  const accent = useAccent();
  const t = NEW_GOAL_TEXTS[locale];
  const navigate = useNavigate();
  const close = useCloseOverlay();
  const saveRef = useCoachTarget<HTMLButtonElement>('goalForm.save');
  const allSpheres = useAppStore((s) => s.spheres);
  const spheres = useMemo(() => allSpheres.filter((s) => !s.isArchived), [allSpheres]);
  const [form, setForm] = useState<GoalFormState>(() => initialGoalForm(useAppStore.getState().spheres));
  const [menuOpen, setMenuOpen] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [discarding, setDiscarding] = useState(false);
  const patch = (p: Partial<GoalFormState>) => setForm((f) => ({ ...f, ...p }));

  // A primary sphere that was hidden or removed meanwhile is no choice.
  const primary = spheres.some((s) => s.id === form.primarySphereId) ? form.primarySphereId : null;
  const shown = { ...form, primarySphereId: primary };
  const ready = canCreate(shown);
  const check = goalCheck(shown);

  const cancel = () => (hasInput(form) ? setDiscarding(true) : close());
  const latest = useRef({ cancel, blocked: false });
  latest.current = { cancel, blocked: discarding || menuOpen || pickerOpen };

  // Escape on the sheet counts as Cancel, so typed text is never dropped without asking.
  // Read before the focused control sees the key; a layer above the sheet (a help
  // dialog, the date picker) or an open menu keeps its own Escape.
  const sheetRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented || latest.current.blocked) return;
      const layers = document.querySelectorAll('[aria-modal="true"]');
      const top = layers[layers.length - 1];
      if (!top || !sheetRef.current || !top.contains(sheetRef.current)) return;
      e.preventDefault();
      latest.current.cancel();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  // Closing is a navigation the router renders as a transition: the form can
  // still be pressed meanwhile, and must not create twice.
  const created = useRef(false);
  const create = () => {
    if (!ready || created.current) return;
    created.current = true;
    const goal = useAppStore.getState().addGoal(goalInput(shown));
    navigate(`/tasks/new?firstFor=${encodeURIComponent(goal.id)}`, { replace: true });
  };

  return (
    <div
      ref={sheetRef}
      data-testid="new-goal-overlay"
      onClick={(e) => {
        if (e.target === e.currentTarget) cancel();
      }}
      style={{ flex: 1, minHeight: 0, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: '0 16px', background: Scrim }}
    >
      <FieldStyles />
      <RevealView
        fromScale={0.94}
        data-testid="new-goal-sheet"
        style={{ ...OverlaySurface, background: Surface.canvas, width: '100%', maxWidth: 560, maxHeight: '90%', padding: 20, boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 16 }}
      >
        <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', gap: 12 }}>
          <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0, minWidth: 0, flexShrink: 1, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{t.newGoal}</h1>
          <CloseButton label={t.cancel} onPress={cancel} />
        </div>
        <div style={{ flex: '1 1 auto', minHeight: 0, overflowY: 'auto', paddingRight: 12, marginRight: -12, display: 'flex', flexDirection: 'column', gap: 16 }}>
          <NameGroup name={form.name} description={form.description} onName={(name) => patch({ name })} onDescription={(description) => patch({ description })} />
          <SphereGroup
            spheres={spheres}
            primary={primary}
            extras={form.extraSphereIds}
            difficulty={form.difficulty}
            menuOpen={menuOpen}
            onMenuOpen={setMenuOpen}
            onPrimary={(id) => setForm((f) => choosePrimary(f, id))}
            onToggleExtra={(id) => setForm((f) => toggleExtra({ ...f, primarySphereId: primary }, id))}
            onDifficulty={(difficulty) => patch({ difficulty })}
          />
          <DeadlineGroup
            dated={form.dated}
            deadlineText={form.deadlineText}
            invalid={deadlineInvalid(form)}
            bonusText={form.bonusText}
            raised={pickerOpen}
            onDated={(dated) => patch({ dated })}
            onDeadlineText={(deadlineText) => patch({ deadlineText })}
            onPickerOpen={setPickerOpen}
            onBonusText={(bonusText) => patch({ bonusText })}
          />
          <PlanGroup createPlan={form.createPlan} onCreatePlan={(createPlan) => patch({ createPlan })} stages={form.stages} onStages={(stages) => patch({ stages })} />
          <GoalCheck items={check.items} verdict={check.verdict} onToggle={(id) => setForm((f) => toggleConfirmed(f, id))} />
        </div>
        <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 12 }}>
          <PressableScale onClick={cancel} style={{ height: 44, padding: '0 20px', borderRadius: 10, background: accent.tint, color: accent.primary, fontSize: 15, lineHeight: '20px', fontWeight: 500 }}>
            {t.cancel}
          </PressableScale>
          <PressableScale
            ref={saveRef}
            disabled={!ready}
            onClick={create}
            style={{ height: 44, padding: '0 20px', borderRadius: 10, background: accent.primary, color: accent.onPrimary, fontSize: 15, lineHeight: '20px', fontWeight: 600, opacity: ready ? 1 : 0.5, cursor: ready ? 'pointer' : 'default' }}
          >
            {t.createGoal}
          </PressableScale>
        </div>
      </RevealView>
      {discarding ? <DiscardCard onKeep={() => setDiscarding(false)} onDiscard={close} /> : null}
    </div>
  );
}

function CloseButton({ label, onPress }: { label: string; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <PressableScale
      aria-label={label}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ width: 30, height: 30, borderRadius: 15, flexShrink: 0, background: Surface.active, border: `1px solid ${hover ? Border.hover : 'transparent'}`, boxSizing: 'border-box', display: 'flex', alignItems: 'center', justifyContent: 'center' }}
    >
      <Icon name="close" size={13} weight={600} color={TextColor.secondary} />
    </PressableScale>
  );
}
