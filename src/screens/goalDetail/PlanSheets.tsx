/** The sheets that add a stage to the shown plan and create a plan for a goal without one. */
import { useEffect, useRef, useState } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { STAGE_METHOD } from '../../i18n/help';
import { useAppStore } from '../../store/appStore';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import { defaultPlanTitle, leadingBonus } from './goalModel';
import { ButtonRow, ConfirmButton, GhostButton, IconTextButton } from './parts';
import { BonusField, Field, Sheet, TextEntry } from './SheetFields';

const hintStyle = { fontSize: 12, lineHeight: '16px', color: TextColor.muted } as const;

export function NewStageSheet({ planId, visible, onClose }: { planId: string | null; visible: boolean; onClose: () => void }) {
  const locale = useLocale();
  const t = GOAL_DETAIL_TEXTS[locale];
  const method = STAGE_METHOD[locale];
  const [name, setName] = useState('');
  const [bonus, setBonus] = useState('');
  const close = () => {
    setName('');
    setBonus('');
    onClose();
  };
  const canAdd = planId !== null && name.trim() !== '';
  const add = () => {
    if (!canAdd) return;
    const xp = leadingBonus(bonus);
    useAppStore.getState().addStage({ planId, title: name.trim(), ...(xp > 0 ? { bonusXp: xp } : {}) });
    close();
  };
  return (
    <Sheet visible={visible} onDismiss={close} label={t.newStage} testId="new-stage-sheet">
      <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{t.newStage}</h3>
      <Field coach="stageForm.title">
        <FieldLabel label={t.name} required />
        <span style={hintStyle}>{method.hint}</span>
        <TextEntry label={t.name} value={name} onChange={setName} placeholder={method.placeholder} autoFocus onEnter={add} />
      </Field>
      <BonusField label={t.bonusXp} hint={t.bonusXpHint} value={bonus} onChange={setBonus} onEnter={add} />
      <ButtonRow>
        <GhostButton label={t.cancel} onPress={close} />
        <ConfirmButton label={t.add} tone="primary" disabled={!canAdd} onPress={add} coach="stageForm.save" />
      </ButtonRow>
    </Sheet>
  );
}

interface Row {
  key: number;
  text: string;
}

function StageRows({ rows, setRows }: { rows: Row[]; setRows: (update: (rows: Row[]) => Row[]) => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const t = GOAL_DETAIL_TEXTS[locale];
  const method = STAGE_METHOD[locale];
  const nextKey = useRef(rows.reduce((m, r) => Math.max(m, r.key), 0) + 1);
  const focusKey = useRef<number | null>(null);
  const inputs = useRef(new Map<number, HTMLInputElement>());
  useEffect(() => {
    if (focusKey.current === null) return;
    inputs.current.get(focusKey.current)?.focus();
    focusKey.current = null;
  });
  const append = () => {
    const key = nextKey.current++;
    focusKey.current = key;
    setRows((r) => [...r, { key, text: '' }]);
  };
  const remove = (key: number) => setRows((r) => (r.length <= 1 ? [{ key: nextKey.current++, text: '' }] : r.filter((x) => x.key !== key)));
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      {rows.map((row, i) => (
        <div key={row.key} style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          <input
            ref={(el) => {
              if (el) inputs.current.set(row.key, el);
              else inputs.current.delete(row.key);
            }}
            type="text"
            aria-label={t.stageRow(i + 1)}
            value={row.text}
            placeholder={i === 0 ? method.placeholder : t.stage}
            onChange={(e) => {
              const text = e.target.value;
              setRows((r) => r.map((x) => (x.key === row.key ? { ...x, text } : x)));
            }}
            onKeyDown={(e) => {
              if (e.key !== 'Enter') return;
              e.preventDefault();
              if (i === rows.length - 1 && row.text.trim() !== '') append();
            }}
            style={{ flex: 1, minWidth: 0, minHeight: 44, boxSizing: 'border-box', borderRadius: 10, padding: '0 14px', background: Surface.card, border: 'none', fontFamily: 'inherit', fontSize: 15, lineHeight: '22px', color: TextColor.primary }}
          />
          <button
            type="button"
            aria-label={t.deleteStage}
            onClick={() => remove(row.key)}
            onPointerEnter={(e) => (e.currentTarget.style.background = Surface.hover)}
            onPointerLeave={(e) => (e.currentTarget.style.background = 'transparent')}
            style={{ ...plainButton, background: 'transparent', width: 32, height: 32, borderRadius: 16, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}
          >
            <Icon name="close" size={12} color={TextColor.secondary} />
          </button>
        </div>
      ))}
      <div>
        <IconTextButton icon="add_circle" label={t.stage} color={accent.primary} onPress={append} />
      </div>
    </div>
  );
}

const oneEmptyRow = (): Row[] => [{ key: 0, text: '' }];

/** Cancel keeps what was typed for the next opening while the screen is shown; creating empties it. */
export function NewPlanSheet({ goalId, goalTitle, visible, onClose, onCreated }: { goalId: string; goalTitle: string; visible: boolean; onClose: () => void; onCreated: () => void }) {
  const locale = useLocale();
  const t = GOAL_DETAIL_TEXTS[locale];
  const method = STAGE_METHOD[locale];
  const [name, setName] = useState('');
  const [rows, setRows] = useState<Row[]>(oneEmptyRow);
  const fallback = defaultPlanTitle(goalTitle, locale);
  const create = () => {
    useAppStore.getState().addPlan({ goalId, title: name.trim() || fallback, stageTitles: rows.map((r) => r.text.trim()).filter((x) => x !== '') });
    setName('');
    setRows(oneEmptyRow());
    onClose();
    onCreated();
  };
  return (
    <Sheet visible={visible} onDismiss={onClose} label={t.newPlan} testId="new-plan-sheet">
      <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>{t.newPlan}</h1>
      <Field>
        <FieldLabel label={t.name} optional />
        <TextEntry label={t.name} value={name} onChange={setName} placeholder={fallback} />
      </Field>
      <Field coach="stageForm.title">
        <FieldLabel label={t.stages} optional />
        <span style={hintStyle}>{method.hint}</span>
        <StageRows rows={rows} setRows={setRows} />
      </Field>
      <ButtonRow>
        <GhostButton label={t.cancel} onPress={onClose} />
        <ConfirmButton label={t.createPlan} tone="primary" onPress={create} coach="stageForm.save" />
      </ButtonRow>
    </Sheet>
  );
}
