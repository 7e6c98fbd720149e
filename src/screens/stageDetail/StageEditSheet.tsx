/** Edits the stage's name, description, deadline and bonus; saved with Save, dropped on Cancel. */
import { useState } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { DateField } from '../../components/dateField/DateField';
import { Dialog } from '../../components/layers/Dialog';
import { TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Stage } from '../../domain/types';
import { useAppStore } from '../../store/appStore';
import { deadlineFromText, deadlineText, leadingBonus } from '../goalDetail/goalModel';
import { ButtonRow, ConfirmButton, GhostButton } from '../goalDetail/parts';
import { BonusField, Field, GrowingEntry, TextEntry } from '../goalDetail/SheetFields';
import { STAGE_DETAIL_TEXTS } from './stageDetail.texts';

interface Draft {
  name: string;
  description: string;
  deadline: string;
  bonus: string;
}

const draftOf = (stage: Stage): Draft => ({
  name: typeof stage.title === 'string' ? stage.title : '',
  description: typeof stage.description === 'string' ? stage.description : '',
  deadline: deadlineText(stage.deadline),
  bonus: String(Number.isFinite(stage.bonusXp) ? stage.bonusXp : 0),
});

export function StageEditSheet({ stage, visible, onClose }: { stage: Stage; visible: boolean; onClose: () => void }) {
  const t = STAGE_DETAIL_TEXTS[useLocale()];
  const [draft, setDraft] = useState(() => draftOf(stage));
  const [pickerOpen, setPickerOpen] = useState(false);
  const [wasVisible, setWasVisible] = useState(visible);
  if (visible !== wasVisible) {
    setWasVisible(visible);
    if (visible) setDraft(draftOf(stage));
  }
  const set = (key: keyof Draft) => (value: string) => setDraft((d) => ({ ...d, [key]: value }));
  const canSave = draft.name.trim() !== '';
  const save = () => {
    if (!canSave) return;
    const description = draft.description.trim();
    useAppStore.getState().updateStage(stage.id, {
      title: draft.name.trim(),
      description: description || null,
      deadline: deadlineFromText(draft.deadline),
      bonusXp: leadingBonus(draft.bonus),
    });
    onClose();
  };
  return (
    <Dialog visible={visible} onDismiss={onClose} sheet maxWidth={440} label={t.editStage}>
      <div data-testid="stage-edit-sheet" style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
        <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{t.editStage}</h3>
        <Field>
          <FieldLabel label={t.name} required />
          <TextEntry label={t.name} value={draft.name} onChange={set('name')} autoFocus />
        </Field>
        <Field>
          <FieldLabel label={t.description} optional />
          <GrowingEntry label={t.description} value={draft.description} onChange={set('description')} placeholder={t.descriptionPlaceholder} minHeight={60} />
        </Field>
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 12, position: 'relative', zIndex: pickerOpen ? 30 : undefined }}>
          <div style={{ flex: '1 1 160px', minWidth: 0 }}>
            <Field>
              <FieldLabel label={t.deadline} optional />
              <DateField value={draft.deadline} onChangeText={set('deadline')} onOpenChange={setPickerOpen} />
            </Field>
          </div>
          <div style={{ flex: '1 1 160px', minWidth: 0 }}>
            <BonusField label={t.bonusXp} hint={t.bonusXpHint} value={draft.bonus} onChange={set('bonus')} />
          </div>
        </div>
        <ButtonRow>
          <GhostButton label={t.cancel} onPress={onClose} />
          <ConfirmButton label={t.save} tone="primary" disabled={!canSave} onPress={save} />
        </ButtonRow>
      </div>
    </Dialog>
  );
}
