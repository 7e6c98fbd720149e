/** The plan switch and, while it is on, the stage rows. */
import { Fragment, useEffect, useRef, useState } from 'react';
import { Toggle } from '../../components/controls/Toggle';
import { Icon } from '../../components/Icon';
import { PressableScale, RevealView, plainButton } from '../../components/motion';
import { Border, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { STAGE_METHOD } from '../../i18n/help';
import { plural } from '../../lib/plural';
import { STAGE_FORMS } from '../../rules/units';
import { CoachView } from '../../tour/coachTarget';
import { FIELD_CLASS, Group, fieldStyle } from './formParts';
import { removeStage, stageTitles } from './goalForm';
import { NEW_GOAL_TEXTS } from './newGoal.texts';

function HoverButton({ label, onPress, children, style }: { label?: string; onPress: () => void; children: React.ReactNode; style: React.CSSProperties }) {
  const [hover, setHover] = useState(false);
  return (
    <button type="button" aria-label={label} onClick={onPress} onPointerEnter={() => setHover(true)} onPointerLeave={() => setHover(false)} style={{ ...plainButton, ...style, background: hover ? Surface.hover : 'transparent' }}>
      {children}
    </button>
  );
}

function StageEditor({ stages, onStages }: { stages: readonly string[]; onStages: (s: string[]) => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const t = NEW_GOAL_TEXTS[locale];
  const method = STAGE_METHOD[locale];
  const inputs = useRef<(HTMLInputElement | null)[]>([]);
  const appended = useRef(false);
  const count = stageTitles(stages).length;

  // A row just added at the end takes the focus (never the first row).
  useEffect(() => {
    if (!appended.current) return;
    appended.current = false;
    const last = stages.length - 1;
    if (last > 0 && stages[last] === '') inputs.current[last]?.focus();
  }, [stages]);

  const append = () => {
    appended.current = true;
    onStages([...stages, '']);
  };

  return (
    <RevealView fromY={-6} style={{ padding: '0 14px 10px', display: 'flex', flexDirection: 'column' }}>
      <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, paddingBottom: 6 }}>{method.hint}</span>
      {stages.map((text, i) => (
        <Fragment key={i}>
          <div data-stage-row={i} style={{ minHeight: 40, display: 'flex', alignItems: 'center', gap: 10, borderTop: i > 0 ? `1px solid ${Border.hairline}` : undefined }}>
            <span style={{ width: 18, textAlign: 'right', fontSize: 13, lineHeight: '18px', color: TextColor.secondary, flexShrink: 0 }}>{i + 1}</span>
            <input
              ref={(el) => {
                inputs.current[i] = el;
              }}
              aria-label={t.stageNumber(i + 1)}
              value={text}
              placeholder={i === 0 ? method.placeholder : t.stage}
              className={FIELD_CLASS}
              onChange={(e) => onStages(stages.map((s, j) => (j === i ? e.target.value : s)))}
              onKeyDown={(e) => {
                if (e.key === 'Enter' && i === stages.length - 1 && text.trim() !== '') {
                  e.preventDefault();
                  append();
                }
              }}
              style={{ ...fieldStyle, flex: 1, minWidth: 0, fontSize: 15, lineHeight: '22px', color: TextColor.primary }}
            />
            <HoverButton label={t.removeStage} onPress={() => onStages(removeStage(stages, i))} style={{ width: 28, height: 28, borderRadius: 14, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}>
              <Icon name="close" size={12} color={TextColor.secondary} />
            </HoverButton>
          </div>
        </Fragment>
      ))}
      <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 8, marginTop: 4 }}>
        <HoverButton onPress={append} style={{ height: 32, padding: '0 8px', marginLeft: -8, borderRadius: Radius.chip, display: 'flex', alignItems: 'center', gap: 6, color: accent.primary, fontSize: 15, lineHeight: '20px', fontWeight: 500 }}>
          <Icon name="add" size={14} color={accent.primary} />
          {t.stage}
        </HoverButton>
        <span data-testid="stage-count" style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>
          {t.stagesCount(count, plural(count, locale, STAGE_FORMS))}
        </span>
      </div>
    </RevealView>
  );
}

export function PlanGroup({ createPlan, onCreatePlan, stages, onStages }: { createPlan: boolean; onCreatePlan: (on: boolean) => void; stages: readonly string[]; onStages: (s: string[]) => void }) {
  const accent = useAccent();
  const t = NEW_GOAL_TEXTS[useLocale()];
  return (
    <Group>
      <CoachView target="goalForm.stages" style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12, minHeight: 44, padding: '12px 14px', boxSizing: 'border-box' }}>
        <PressableScale scaleTo={0.98} onClick={() => onCreatePlan(!createPlan)} style={{ flex: '1 1 180px', display: 'flex', flexDirection: 'column', alignItems: 'flex-start', textAlign: 'left' }}>
          <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary }}>{t.createPlanNow}</span>
          <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{t.createPlanHint}</span>
        </PressableScale>
        <Toggle value={createPlan} onValueChange={onCreatePlan} accent={accent.primary} label={t.createPlanNow} />
      </CoachView>
      {createPlan ? <StageEditor stages={stages} onStages={onStages} /> : null}
    </Group>
  );
}
