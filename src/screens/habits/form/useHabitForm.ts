import { useCallback, useMemo, useState } from 'react';
import { useAppStore } from '../../../store/appStore';
import { fieldsOfForm, formSpheres, type HabitFormState } from '../habitModel';

/** A habit form's state, the spheres it offers and what Create or Save would send. */
export function useHabitForm(initial: HabitFormState | (() => HabitFormState)) {
  const [form, setForm] = useState(initial);
  const [sphereOpen, setSphereOpen] = useState(false);
  const set = useCallback((patch: Partial<HabitFormState>) => setForm((f) => ({ ...f, ...patch })), []);
  const spheres = useAppStore((s) => s.spheres);
  const offered = useMemo(() => formSpheres(spheres, form.sphereId), [spheres, form.sphereId]);
  const fields = fieldsOfForm(form, offered);
  return { form, set, offered, fields, sphereOpen, setSphereOpen };
}
