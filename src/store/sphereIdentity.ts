/**
 * Sphere identity: two spheres with the same colour and name are one sphere,
 * and a preset sphere is the same sphere whatever locale its name is in.
 */
import type { Goal, Habit, LedgerEntry, Sphere, SphereColorKey, Task } from '../domain/types';
import { LOCALES } from '../i18n/locale';
import { presetSphereNames, SPHERE_ICONS, SPHERE_PRESET_ORDER } from '../lib/constants';

const PRESET_KEYS: ReadonlySet<string> = new Set(
  SPHERE_PRESET_ORDER.flatMap((color) => LOCALES.map((l) => `${color}:${presetSphereNames(color)[l].toLowerCase()}`)),
);

type Identified = Pick<Sphere, 'name' | 'colorKey'>;

export function sphereKey(sphere: Identified): string {
  const key = `${sphere.colorKey}:${sphere.name.trim().toLowerCase()}`;
  return PRESET_KEYS.has(key) ? `${sphere.colorKey}:preset` : key;
}

export function sphereKeyTaken(spheres: readonly Sphere[], candidate: Identified, id?: string): boolean {
  if (candidate.name.trim() === '') return false;
  const key = sphereKey(candidate);
  return spheres.some((s) => s.id !== id && sphereKey(s) === key);
}

/**
 * The rest sphere cannot be hidden, and some other sphere that is not the
 * rest sphere must stay visible: hiding every life area but rest would leave
 * the pickers and the wizard with nothing to offer.
 */
export function canHideSphere(spheres: readonly Sphere[], id: string): boolean {
  const sphere = spheres.find((s) => s.id === id);
  if (!sphere || sphere.colorKey === 'rest') return false;
  return spheres.some((s) => s.id !== id && !s.isArchived && s.colorKey !== 'rest');
}

export interface SphereMerge {
  survivorId: string;
  duplicateIds: string[];
  removedIds: string[];
  unhide: boolean;
  inherit: { description?: string; icon?: string };
}

const byId = (a: { id: string }, b: { id: string }) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

function defaultIcon(colorKey: string): string | undefined {
  return SPHERE_ICONS[colorKey as SphereColorKey];
}

export function planSphereMerges(live: readonly Sphere[], removed: readonly Sphere[]): SphereMerge[] {
  const groups = new Map<string, Sphere[]>();
  for (const s of live) {
    if (s.name.trim() === '') continue;
    const key = sphereKey(s);
    const group = groups.get(key);
    if (group) group.push(s);
    else groups.set(key, [s]);
  }
  const merges: SphereMerge[] = [];
  for (const [key, group] of groups) {
    const sorted = [...group].sort((a, b) =>
      a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : byId(a, b),
    );
    const survivor = sorted[0]!;
    const duplicates = sorted.slice(1);
    const removedIds = removed
      .filter((s) => s.name.trim() !== '' && sphereKey(s) === key)
      .sort(byId)
      .map((s) => s.id);
    if (duplicates.length === 0 && removedIds.length === 0) continue;
    const newestFirst = [...duplicates].sort((a, b) =>
      a.updatedAt > b.updatedAt ? -1 : a.updatedAt < b.updatedAt ? 1 : -byId(a, b),
    );
    const inherit: SphereMerge['inherit'] = {};
    if (!survivor.description?.trim()) {
      const description = newestFirst.find((d) => d.description?.trim())?.description;
      if (description) inherit.description = description;
    }
    const ownDefault = defaultIcon(survivor.colorKey);
    if (survivor.icon === ownDefault) {
      const icon = newestFirst.find((d) => d.icon && d.icon !== ownDefault)?.icon;
      if (icon) inherit.icon = icon;
    }
    merges.push({
      survivorId: survivor.id,
      duplicateIds: duplicates.map((d) => d.id).sort(),
      removedIds,
      unhide: survivor.isArchived && duplicates.some((d) => !d.isArchived),
      inherit,
    });
  }
  return merges;
}

export interface SphereRewrites {
  goals: { id: string; primarySphereId: string; secondarySphereIds: string[] }[];
  tasks: { id: string; sphereId: string }[];
  habits: { id: string; sphereId: string }[];
  ledger: { id: string; sphereId: string }[];
}

interface RewriteSource {
  goals: readonly Goal[];
  tasks: readonly Task[];
  habits: readonly Habit[];
  ledger: readonly LedgerEntry[];
}

export function sphereRewrites(merges: readonly SphereMerge[], state: RewriteSource): SphereRewrites {
  const map = new Map<string, string>();
  for (const m of merges) for (const id of [...m.duplicateIds, ...m.removedIds]) map.set(id, m.survivorId);
  const goals: SphereRewrites['goals'] = [];
  for (const g of state.goals) {
    const secondary = g.secondarySphereIds ?? [];
    if (!map.has(g.primarySphereId) && !secondary.some((id) => map.has(id))) continue;
    const primary = map.get(g.primarySphereId) ?? g.primarySphereId;
    const seen = new Set<string>([primary]);
    const rewritten: string[] = [];
    for (const id of secondary) {
      const to = map.get(id) ?? id;
      if (seen.has(to)) continue;
      seen.add(to);
      rewritten.push(to);
    }
    goals.push({ id: g.id, primarySphereId: primary, secondarySphereIds: rewritten });
  }
  const repoint = (records: readonly { id: string; sphereId?: string | null }[]) =>
    records.flatMap((r) => {
      const to = r.sphereId ? map.get(r.sphereId) : undefined;
      return to ? [{ id: r.id, sphereId: to }] : [];
    });
  return { goals, tasks: repoint(state.tasks), habits: repoint(state.habits), ledger: repoint(state.ledger) };
}
