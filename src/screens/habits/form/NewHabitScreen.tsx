/** The new-habit form, drawn as an overlay above the screen it was opened from. */
import { useEffect, useRef, useState } from 'react';
import { useLocale } from '../../../components/useFrameSettings';
import { useCloseOverlay } from '../../../nav/OverlaySlot';
import { useAppStore } from '../../../store/appStore';
import { NEW_HABIT_FORM, hasTypedText } from '../habitModel';
import { DiscardQuestion } from './DiscardQuestion';
import { FormBody, FormFooter, FormHeader, FormOverlay } from './FormOverlay';
import { HabitFields } from './HabitFields';
import { HABIT_FORM_TEXTS } from './habitForm.texts';
import { useHabitForm } from './useHabitForm';

export function NewHabitScreen() {
  const texts = HABIT_FORM_TEXTS[useLocale()];
  const close = useCloseOverlay();
  const h = useHabitForm(NEW_HABIT_FORM);
  const [asking, setAsking] = useState(false);
  const left = useRef(false);

  const leave = () => {
    if (left.current) return;
    left.current = true;
    close();
  };
  const cancel = () => (hasTypedText(h.form) ? setAsking(true) : leave());
  const create = () => {
    if (!h.fields || left.current) return;
    useAppStore.getState().addHabit(h.fields);
    leave();
  };

  // Escape asks too when something was typed; an open sphere list takes the Escape for itself.
  const latest = useRef({ asking, typed: false, pickerOpen: false });
  latest.current = { asking, typed: hasTypedText(h.form), pickerOpen: h.sphereOpen };
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      const now = latest.current;
      if (now.pickerOpen) return;
      if (now.asking) {
        e.preventDefault();
        setAsking(false);
      } else if (now.typed) {
        e.preventDefault();
        setAsking(true);
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  return (
    <FormOverlay onScrim={cancel} testId="habit-form" above={asking ? <DiscardQuestion onKeep={() => setAsking(false)} onDiscard={leave} /> : null}>
      <FormHeader title={texts.newTitle} closeLabel={texts.close} onClose={cancel} />
      <FormBody>
        <HabitFields form={h.form} set={h.set} spheres={h.offered} sphereOpen={h.sphereOpen} setSphereOpen={h.setSphereOpen} />
      </FormBody>
      <FormFooter cancelLabel={texts.cancel} onCancel={cancel} submitLabel={texts.create} onSubmit={create} canSubmit={h.fields !== null} submitCoach="habitForm.save" />
    </FormOverlay>
  );
}
