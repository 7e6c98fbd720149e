/** The new-task sheet: a task, a subtask or a goal's first step, created with one `addTask`. */
import { useEffect, useReducer, useRef, useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { Icon } from '../../components/Icon';
import { RevealView, plainButton } from '../../components/motion';
import { OverlaySurface, Scrim, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useAppStore } from '../../store/appStore';
import { formActions, useCoachTarget } from '../../tour/coachTarget';
import { AdvancedSection } from './AdvancedSection';
import { DeadlineGroup } from './DeadlineGroup';
import { DifficultyGroup } from './DifficultyGroup';
import { DiscardCard } from './DiscardCard';
import { FieldStyles } from './formParts';
import { LinkGroup } from './LinkGroup';
import { StepCheck } from './StepCheck';
import { TASK_FORM_TEXTS } from './taskForm.texts';
import { canCreate, formReducer, hasInput, initialForm, resolveStart, taskInputOf, type OpenMenu } from './taskFormModel';
import { TitleGroup } from './TitleGroup';

/** The topmost modal layer holds this element (no picker or help dialog above it). */
const onTop = (el: HTMLElement | null) => {
  const layers = document.querySelectorAll('[aria-modal="true"]');
  return !!el && layers.length > 0 && layers[layers.length - 1]!.contains(el);
};

export function NewTaskScreen() {
  const locale = useLocale();
  const accent = useAccent();
  const t = TASK_FORM_TEXTS[locale];
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const addTask = useAppStore((s) => s.addTask);

  // Resolved once: the form's starting values do not follow later store changes.
  const [start] = useState(() =>
    resolveStart({ parent: params.get('parent'), firstFor: params.get('firstFor'), stage: params.get('stage'), goal: params.get('goal') }, useAppStore.getState()),
  );
  const [form, dispatch] = useReducer(formReducer, start, (s) => initialForm({ link: s.link, sphereId: s.sphereId }));
  const [menu, setMenu] = useState<OpenMenu>(null);
  const [discarding, setDiscarding] = useState(false);
  const titleRef = useRef<HTMLInputElement>(null);
  const sheetRef = useRef<HTMLDivElement>(null);
  const saveRef = useCoachTarget<HTMLButtonElement>('taskForm.save');
  const saved = useRef(false);

  const close = () => {
    const idx = (window.history.state as { idx?: unknown } | null)?.idx;
    if (typeof idx === 'number' && idx > 0) navigate(-1);
    else navigate(start.firstGoal ? '/goals' : '/tasks', { replace: true });
  };
  const cancel = () => (hasInput(form) ? setDiscarding(true) : close());
  const create = () => {
    if (!form.title.trim()) {
      titleRef.current?.focus();
      return;
    }
    if (!canCreate(form) || saved.current) return;
    saved.current = true;
    addTask(taskInputOf(form, start.parent?.id ?? null));
    close();
  };

  // Escape counts as Cancel, unless a menu, a picker or the discard card answers it first.
  const latest = useRef({ cancel, menu, discarding });
  latest.current = { cancel, menu, discarding };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented || latest.current.menu !== null || !onTop(sheetRef.current)) return;
      e.preventDefault();
      if (latest.current.discarding) setDiscarding(false);
      else latest.current.cancel();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const heading = start.parent ? t.newSubtask : start.firstGoal ? t.firstStep : t.newTask;
  const ready = canCreate(form);
  return (
    <div
      data-testid="task-form-scrim"
      onClick={(e) => {
        if (e.target === e.currentTarget) cancel();
      }}
      style={{ flex: 1, height: '100%', background: Scrim, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: '0 16px', boxSizing: 'border-box', position: 'relative' }}
    >
      <FieldStyles />
      <RevealView
        ref={sheetRef}
        fromScale={0.94}
        data-testid="task-form"
        style={{ ...OverlaySurface, background: Surface.canvas, width: '100%', maxWidth: 560, maxHeight: '90%', boxSizing: 'border-box', padding: 24, display: 'flex', flexDirection: 'column', gap: 16 }}
      >
        <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', gap: 12 }}>
          <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>{heading}</h1>
          <button
            type="button"
            aria-label={t.cancel}
            onClick={cancel}
            style={{ ...plainButton, width: 30, height: 30, borderRadius: 15, flexShrink: 0, background: Surface.active, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
          >
            <Icon name="close" size={14} color={TextColor.secondary} />
          </button>
        </div>
        <div style={{ flex: '0 1 auto', minHeight: 0, overflowY: 'auto', paddingRight: 12, marginRight: -12 }}>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
            {start.firstGoal ? <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>{t.firstStepIntro(start.firstGoal.title)}</p> : null}
            <TitleGroup form={form} dispatch={dispatch} titleRef={titleRef} />
            <LinkGroup form={form} dispatch={dispatch} menu={menu} onMenu={setMenu} />
            <DifficultyGroup form={form} dispatch={dispatch} />
            <DeadlineGroup form={form} dispatch={dispatch} />
            <AdvancedSection form={form} dispatch={dispatch} />
            {form.kind === 'single' ? <StepCheck form={form} onToggle={(id) => dispatch({ type: 'toggleConfirmed', id })} /> : null}
          </div>
        </div>
        <div {...formActions} style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 12 }}>
          <button type="button" onClick={cancel} style={{ ...plainButton, height: 44, padding: '0 20px', borderRadius: 10, background: accent.tint, color: accent.primary, fontSize: 15, lineHeight: '20px', fontWeight: 500 }}>
            {t.cancel}
          </button>
          <button
            ref={saveRef}
            type="button"
            aria-disabled={!ready}
            onClick={create}
            style={{ ...plainButton, height: 44, padding: '0 20px', borderRadius: 10, background: accent.primary, color: accent.onPrimary, fontSize: 15, lineHeight: '20px', fontWeight: 600, opacity: ready ? 1 : 0.5 }}
          >
            {start.parent ? t.createSubtask : t.createTask}
          </button>
        </div>
      </RevealView>
      {discarding ? <DiscardCard onContinue={() => setDiscarding(false)} onDiscard={close} /> : null}
    </div>
  );
}
