/** The edit form of a habit, opened from its detail screen; closing never asks. */
import type { Habit } from '../../../domain/types';
import { ModalLayer } from '../../../components/layers/ModalLayer';
import { ZoomBox } from '../../../components/layers/ZoomBox';
import { useLocale } from '../../../components/useFrameSettings';
import { useAppStore } from '../../../store/appStore';
import { CoachScope } from '../../../tour/CoachScope';
import { formFromHabit } from '../habitModel';
import { FormBody, FormFooter, FormHeader, FormOverlay } from './FormOverlay';
import { HabitFields } from './HabitFields';
import { HABIT_FORM_TEXTS } from './habitForm.texts';
import { useHabitForm } from './useHabitForm';

export interface HabitFormModalProps {
  visible: boolean;
  initial: Habit;
  onClose: () => void;
}

function EditForm({ initial, onClose }: { initial: Habit; onClose: () => void }) {
  const texts = HABIT_FORM_TEXTS[useLocale()];
  const h = useHabitForm(() => formFromHabit(initial));
  const save = () => {
    if (!h.fields) return;
    useAppStore.getState().updateHabit(initial.id, h.fields);
    onClose();
  };
  return (
    <FormOverlay onScrim={onClose} testId="habit-edit-form">
      <FormHeader title={texts.editTitle} closeLabel={texts.close} onClose={onClose} />
      <FormBody>
        <HabitFields form={h.form} set={h.set} spheres={h.offered} sphereOpen={h.sphereOpen} setSphereOpen={h.setSphereOpen} edit />
      </FormBody>
      <FormFooter cancelLabel={texts.cancel} onCancel={onClose} submitLabel={texts.save} onSubmit={save} canSubmit={h.form.name.trim() !== ''} submitCoach="habitEdit.save" />
    </FormOverlay>
  );
}

export function HabitFormModal({ visible, initial, onClose }: HabitFormModalProps) {
  const texts = HABIT_FORM_TEXTS[useLocale()];
  if (!visible) return null;
  return (
    <ModalLayer onRequestClose={onClose} label={texts.editTitle}>
      <ZoomBox>
        <CoachScope>
          {/* Mounted only while shown: each opening loads the stored values, and another habit reloads. */}
          <EditForm key={initial.id} initial={initial} onClose={onClose} />
        </CoachScope>
      </ZoomBox>
    </ModalLayer>
  );
}
