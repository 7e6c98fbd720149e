/** What the spheres screen shows for each sphere, and the edit dialog's checks. */
import type { Sphere, SphereColorKey } from '../../domain/types';
import { canHideSphere, sphereKey, sphereKeyTaken } from '../../store/sphereIdentity';

export type SphereNote = 'hidden' | 'rest' | 'last' | null;

export const isRestSphere = (s: Pick<Sphere, 'colorKey'>) => s.colorKey === 'rest';

export function sphereNote(sphere: Sphere, spheres: readonly Sphere[]): SphereNote {
  if (sphere.isArchived) return 'hidden';
  if (isRestSphere(sphere)) return 'rest';
  return canHideSphere(spheres, sphere.id) ? null : 'last';
}

/** A hidden sphere can always be shown again; a shown one has a switch only when it may be hidden. */
export const hasToggle = (sphere: Sphere, spheres: readonly Sphere[]) => sphere.isArchived || canHideSphere(spheres, sphere.id);

export interface SphereCopy {
  id: string | null;
  name: string;
  colorKey: SphereColorKey | string;
  description: string;
}

/** Taken only when the name or colour would change the sphere's identity into another sphere's. */
export function copyTaken(copy: SphereCopy, spheres: readonly Sphere[]): boolean {
  const own = copy.id ? spheres.find((s) => s.id === copy.id) : undefined;
  if (own && sphereKey(own) === sphereKey(copy)) return false;
  return sphereKeyTaken(spheres, copy, copy.id ?? undefined);
}

export const copyValid = (copy: SphereCopy, spheres: readonly Sphere[]) => copy.name.trim() !== '' && !copyTaken(copy, spheres);

export function savedFields(copy: SphereCopy): { name: string; colorKey: string; description: string | null } {
  const description = copy.description.trim();
  return { name: copy.name.trim(), colorKey: copy.colorKey, description: description === '' ? null : description };
}
