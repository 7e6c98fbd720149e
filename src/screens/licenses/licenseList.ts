/** The licence list as the build writes it, read defensively, and flattened into the rows the screen draws. */

export type GroupId = 'fonts' | 'web' | 'host';
export const GROUPS: readonly GroupId[] = ['fonts', 'web', 'host'];

export interface LicenseEntry {
  name: string;
  version?: string;
  license: string;
  copyright: string[];
  text?: string;
}

export interface LicenseList {
  texts: Record<string, string>;
  groups: Record<GroupId, LicenseEntry[]>;
}

export type ListItem = { kind: 'header'; group: GroupId; count: number; first: boolean } | { kind: 'row'; group: GroupId; entry: LicenseEntry; id: string; first: boolean; last: boolean };

const str = (v: unknown) => (typeof v === 'string' ? v : '');

function entryOf(v: unknown): LicenseEntry | null {
  if (!v || typeof v !== 'object') return null;
  const r = v as Record<string, unknown>;
  const name = str(r.name);
  if (!name) return null;
  return {
    name,
    ...(typeof r.version === 'string' ? { version: r.version } : {}),
    license: str(r.license),
    copyright: Array.isArray(r.copyright) ? r.copyright.filter((c): c is string => typeof c === 'string') : [],
    ...(typeof r.text === 'string' ? { text: r.text } : {}),
  };
}

/** Null when the file is not a licence list at all. */
export function readLicenseList(raw: unknown): LicenseList | null {
  if (!raw || typeof raw !== 'object') return null;
  const r = raw as Record<string, unknown>;
  const texts: Record<string, string> = {};
  if (r.texts && typeof r.texts === 'object') for (const [k, v] of Object.entries(r.texts)) if (typeof v === 'string') texts[k] = v;
  const list = (v: unknown) => (Array.isArray(v) ? v.map(entryOf).filter((e): e is LicenseEntry => e !== null) : []);
  if (!Array.isArray(r.fonts) && !Array.isArray(r.web) && !Array.isArray(r.host)) return null;
  return { texts, groups: { fonts: list(r.fonts), web: list(r.web), host: list(r.host) } };
}

export const rowId = (group: GroupId, e: Pick<LicenseEntry, 'name' | 'version'>) => `${group}\u0000${e.name}\u0000${e.version ?? ''}`;

export function flatten(list: LicenseList): ListItem[] {
  const out: ListItem[] = [];
  for (const group of GROUPS) {
    const entries = list.groups[group];
    if (entries.length === 0) continue;
    out.push({ kind: 'header', group, count: entries.length, first: out.length === 0 });
    entries.forEach((entry, i) => out.push({ kind: 'row', group, entry, id: rowId(group, entry), first: i === 0, last: i === entries.length - 1 }));
  }
  return out;
}

/** A font row reads its licence alone; a package row its version and licence. */
export const rowDescription = (group: GroupId, e: LicenseEntry) => (group === 'fonts' || !e.version ? e.license : `${e.version} · ${e.license}`);
