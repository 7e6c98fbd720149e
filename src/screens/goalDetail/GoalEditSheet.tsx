/** Edits the goal's name, description, spheres, difficulty, deadline and bonus; saved with Save, dropped on Cancel. */
import { useRef, useState } from 'react';
import { motion } from 'motion/react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { panelEnter } from '../../components/controls/OptionPicker';
import { Dot, sphereColour } from '../../components/controls/SpherePicker';
import { DeadlineField } from '../../components/dateField/DateField';
import { Icon } from '../../components/Icon';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { useOutsideClose } from '../../components/layers/useOutsideClose';
import { PressableScale, plainButton } from '../../components/motion';
import { Difficulty as DifficultyColour, FloatSurface, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { DIFFICULTIES, type Difficulty, type Goal, type Sphere } from '../../domain/types';
import { DIFFICULTY_LABELS } from '../../lib/constants';
import { useAppStore } from '../../store/appStore';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import { deadlineFromText, deadlineText, leadingBonus } from './goalModel';
import { ButtonRow, ConfirmButton, GhostButton, entryBox } from './parts';
import { BonusField, Field, GrowingEntry, Sheet, TextEntry } from './SheetFields';

interface Draft {
  name: string;
  description: string;
  primary: string | null;
  extra: string[];
  difficulty: Difficulty;
  dated: boolean;
  deadline: string;
  bonus: string;
}

export function draftOf(goal: Goal): Draft {
  const text = deadlineText(goal.deadline);
  return {
    name: typeof goal.title === 'string' ? goal.title : '',
    description: typeof goal.description === 'string' ? goal.description : '',
    primary: typeof goal.primarySphereId === 'string' ? goal.primarySphereId : null,
    extra: Array.isArray(goal.secondarySphereIds) ? goal.secondarySphereIds.filter((id) => id !== goal.primarySphereId) : [],
    difficulty: (DIFFICULTIES as readonly string[]).includes(goal.difficulty) ? goal.difficulty : 'medium',
    dated: text !== '',
    deadline: text,
    bonus: String(Number.isFinite(goal.bonusXp) ? goal.bonusXp : 0),
  };
}

function SphereField({ label, placeholder, spheres, value, onChange, open, onOpenChange }: { label: string; placeholder: string; spheres: readonly Sphere[]; value: string | null; onChange: (id: string) => void; open: boolean; onOpenChange: (o: boolean) => void }) {
  const root = useRef<HTMLDivElement>(null);
  const [hover, setHover] = useState<string | null>(null);
  const chosen = useAppStore((s) => s.spheres.find((sp) => sp.id === value));
  useOutsideClose(open, (t) => root.current?.contains(t) ?? false, () => onOpenChange(false));
  return (
    <div ref={root} style={{ display: 'flex', flexDirection: 'column', gap: 6, position: 'relative', zIndex: open ? 40 : undefined }}>
      <FieldLabel label={label} required />
      <button
        type="button"
        aria-expanded={open}
        aria-haspopup="listbox"
        aria-label={label}
        onClick={() => onOpenChange(!open)}
        style={{ ...plainButton, ...entryBox, display: 'flex', alignItems: 'center', gap: 8 }}
      >
        {chosen ? <span style={{ width: 8, height: 8, borderRadius: 4, background: sphereColour(chosen.colorKey), flexShrink: 0 }} /> : null}
        <span style={{ flex: 1, minWidth: 0, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap', color: chosen ? TextColor.primary : TextColor.secondary }}>{chosen ? chosen.name : placeholder}</span>
        <Icon name="expand_more" size={12} color={TextColor.muted} />
      </button>
      {open ? (
        <DropdownLayer>
          <motion.div role="listbox" aria-label={label} {...panelEnter} style={{ ...FloatSurface, position: 'absolute', top: 72, left: 0, right: 0, padding: 4, maxHeight: 264, overflowY: 'auto', boxSizing: 'border-box', zIndex: 50 }}>
            {spheres.map((s) => {
              const selected = s.id === value;
              return (
                <button
                  key={s.id}
                  type="button"
                  role="option"
                  aria-selected={selected}
                  onClick={() => {
                    onOpenChange(false);
                    onChange(s.id);
                  }}
                  onPointerEnter={() => setHover(s.id)}
                  onPointerLeave={() => setHover(null)}
                  style={{ ...plainButton, width: '100%', minHeight: 36, padding: '0 8px', borderRadius: 8, display: 'flex', alignItems: 'center', gap: 8, background: hover === s.id ? Surface.hover : 'transparent' }}
                >
                  <Dot colour={sphereColour(s.colorKey)} />
                  <span style={{ fontSize: 15, lineHeight: '20px', color: selected ? TextColor.primary : TextColor.secondary, fontWeight: selected ? 600 : 400 }}>{s.name}</span>
                </button>
              );
            })}
          </motion.div>
        </DropdownLayer>
      ) : null}
    </div>
  );
}

function Chip({ sphere, chosen, onPress }: { sphere: Sphere; chosen: boolean; onPress: () => void }) {
  return (
    <PressableScale
      aria-pressed={chosen}
      scaleTo={0.95}
      onClick={onPress}
      style={{ height: 32, padding: '0 12px', borderRadius: 8, display: 'inline-flex', alignItems: 'center', gap: 6, background: chosen ? Surface.active : 'transparent', color: chosen ? TextColor.primary : TextColor.secondary, fontSize: 13, lineHeight: '18px', fontWeight: 500 }}
    >
      <Dot colour={sphereColour(sphere.colorKey)} />
      {sphere.name}
    </PressableScale>
  );
}

function DifficultyPills({ value, onChange }: { value: Difficulty; onChange: (d: Difficulty) => void }) {
  const locale = useLocale();
  return (
    <div role="radiogroup" style={{ display: 'flex', flexWrap: 'wrap', gap: 6 }}>
      {DIFFICULTIES.map((d) => {
        const chosen = d === value;
        return (
          <PressableScale
            key={d}
            role="radio"
            aria-checked={chosen}
            scaleTo={0.94}
            onClick={() => onChange(d)}
            style={{ height: 30, padding: '0 12px', borderRadius: 10, fontSize: 13, lineHeight: '18px', fontWeight: 600, background: chosen ? withAlpha(DifficultyColour[d], 0.16) : 'transparent', color: chosen ? DifficultyColour[d] : TextColor.secondary }}
          >
            {DIFFICULTY_LABELS[locale][d]}
          </PressableScale>
        );
      })}
    </div>
  );
}

export function GoalEditSheet({ goal, visible, onClose }: { goal: Goal; visible: boolean; onClose: () => void }) {
  const t = GOAL_DETAIL_TEXTS[useLocale()];
  const allSpheres = useAppStore((s) => s.spheres);
  const offered = allSpheres.filter((s) => !s.isArchived);
  const [draft, setDraft] = useState<Draft>(() => draftOf(goal));
  const [menuOpen, setMenuOpen] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [wasVisible, setWasVisible] = useState(visible);
  // The fields come from the goal each time the sheet opens.
  if (visible !== wasVisible) {
    setWasVisible(visible);
    if (visible) {
      setDraft(draftOf(goal));
      setMenuOpen(false);
    }
  }
  const set = <K extends keyof Draft>(key: K, value: Draft[K]) => setDraft((d) => ({ ...d, [key]: value }));
  const invalid = draft.dated && deadlineFromText(draft.deadline) === null;
  const primaryKnown = draft.primary !== null && allSpheres.some((s) => s.id === draft.primary);
  const canSave = draft.name.trim() !== '' && !invalid && primaryKnown;

  const save = () => {
    if (!canSave || draft.primary === null) return;
    const description = draft.description.trim();
    useAppStore.getState().updateGoal(goal.id, {
      title: draft.name.trim(),
      description: description || null,
      primarySphereId: draft.primary,
      secondarySphereIds: draft.extra.filter((id) => id !== draft.primary),
      difficulty: draft.difficulty,
      deadline: draft.dated ? deadlineFromText(draft.deadline) : null,
      bonusXp: leadingBonus(draft.bonus),
    });
    onClose();
  };

  const toggleExtra = (id: string) => set('extra', draft.extra.includes(id) ? draft.extra.filter((x) => x !== id) : [...draft.extra, id]);

  return (
    <Sheet visible={visible} onDismiss={onClose} label={t.editGoal} testId="goal-edit-sheet">
      <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>{t.editGoal}</h1>
      <Field coach="goalEdit.title">
        <FieldLabel label={t.name} required />
        <TextEntry label={t.name} value={draft.name} onChange={(v) => set('name', v)} autoFocus />
      </Field>
      <Field>
        <FieldLabel label={t.description} optional />
        <GrowingEntry label={t.description} value={draft.description} onChange={(v) => set('description', v)} placeholder={t.descriptionPlaceholder} />
      </Field>
      <SphereField
        label={t.sphere}
        placeholder={t.pickSphere}
        spheres={offered}
        value={draft.primary}
        open={menuOpen}
        onOpenChange={setMenuOpen}
        onChange={(id) => setDraft((d) => ({ ...d, primary: id, extra: d.extra.filter((x) => x !== id) }))}
      />
      {offered.length > 1 ? (
        <Field>
          <FieldLabel label={t.extraSpheres} optional />
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 4 }}>
            {offered
              .filter((s) => s.id !== draft.primary)
              .map((s) => (
                <Chip key={s.id} sphere={s} chosen={draft.extra.includes(s.id)} onPress={() => toggleExtra(s.id)} />
              ))}
          </div>
        </Field>
      ) : null}
      <Field>
        <FieldLabel label={t.difficulty} />
        <DifficultyPills value={draft.difficulty} onChange={(d) => set('difficulty', d)} />
      </Field>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 12, position: 'relative', zIndex: pickerOpen ? 30 : undefined }}>
        <Field>
          <FieldLabel label={t.deadline} optional />
          <DeadlineField dated={draft.dated} onDatedChange={(v) => set('dated', v)} value={draft.deadline} onChangeText={(v) => set('deadline', v)} onOpenChange={setPickerOpen} invalid={invalid} />
        </Field>
        <BonusField label={t.bonusXp} hint={t.bonusXpHint} value={draft.bonus} onChange={(v) => set('bonus', v)} />
      </div>
      <ButtonRow>
        <GhostButton label={t.cancel} onPress={onClose} />
        <ConfirmButton label={t.save} tone="primary" disabled={!canSave} onPress={save} coach="goalEdit.save" />
      </ButtonRow>
    </Sheet>
  );
}
