/** Actions on life spheres and the guards that keep sphere identities unique and the rest sphere in place. */
import { persistInsert, spheres as spheresTable } from '../../db';
import type { Sphere, SphereColorKey } from '../../domain/types';
import { SPHERE_ICONS } from '../../lib/constants';
import { canHideSphere, sphereKey, sphereKeyTaken } from '../sphereIdentity';
import type { StoreAccess } from '../state';
import { fresh, updateRecord } from './common';

/** Colours offered for spheres the user creates (rest is not among them). */
export const CUSTOM_SPHERE_COLORS: readonly SphereColorKey[] = ['career', 'health', 'finance', 'relations', 'growth'];

export interface SphereInput {
  name: string;
  colorKey: string;
  icon?: string;
  description?: string | null;
}

export type SpherePatch = Partial<Omit<Sphere, 'id' | 'createdAt'>>;

/**
 * The patch without the changes a sphere may not take: hiding it when it is
 * the rest sphere or the last visible one, moving it into or out of the rest
 * colour, and taking the identity of another sphere (name and colour both go).
 */
export function guardSpherePatch(spheres: readonly Sphere[], id: string, patch: SpherePatch): SpherePatch {
  const out: SpherePatch = { ...patch };
  delete (out as { id?: unknown }).id;
  if (out.isArchived === true && !canHideSphere(spheres, id)) delete out.isArchived;
  const sphere = spheres.find((s) => s.id === id);
  if (!sphere) return out;
  if ('colorKey' in out && (out.colorKey === 'rest') !== (sphere.colorKey === 'rest')) delete out.colorKey;
  if ('name' in out || 'colorKey' in out) {
    const next = { name: out.name ?? sphere.name, colorKey: out.colorKey ?? sphere.colorKey };
    if (sphereKey(next) !== sphereKey(sphere) && sphereKeyTaken(spheres, next, id)) {
      delete out.name;
      delete out.colorKey;
    }
  }
  return out;
}

/** Spheres a picker offers: the visible ones, plus the chosen one even when hidden. */
export function pickableSpheres(spheres: readonly Sphere[], chosenId?: string | null): Sphere[] {
  return spheres.filter((s) => !s.isArchived || s.id === chosenId);
}

/** The custom colour fewest spheres use; ties go to the earlier colour. */
export function nextSphereColor(spheres: readonly Sphere[]): SphereColorKey {
  let best = CUSTOM_SPHERE_COLORS[0]!;
  let fewest = Infinity;
  for (const color of CUSTOM_SPHERE_COLORS) {
    const used = spheres.reduce((n, s) => (s.colorKey === color ? n + 1 : n), 0);
    if (used < fewest) {
      best = color;
      fewest = used;
    }
  }
  return best;
}

export function sphereActions(store: StoreAccess) {
  return {
    /** A sphere that is the same as an existing one is that one; nothing is created. */
    addSphere(input: SphereInput): Sphere {
      const { spheres } = store.get();
      if (input.name.trim() !== '') {
        const key = sphereKey(input);
        const same = spheres.find((s) => sphereKey(s) === key);
        if (same) return same;
      }
      const sphere: Sphere = {
        ...fresh(),
        name: input.name,
        colorKey: input.colorKey,
        icon: input.icon ?? SPHERE_ICONS[input.colorKey as SphereColorKey] ?? SPHERE_ICONS.growth,
        description: input.description ?? null,
        isArchived: false,
        order: spheres.length,
      };
      store.set({ spheres: [...spheres, sphere] });
      persistInsert(spheresTable, sphere);
      return sphere;
    },

    updateSphere(id: string, patch: SpherePatch): void {
      const guarded = guardSpherePatch(store.get().spheres, id, patch);
      if (Object.keys(guarded).length === 0) return;
      updateRecord(store, 'spheres', spheresTable, id, guarded);
    },
  };
}
