export const PALETTE_NAMES = ['light', 'dark', 'velmarind', 'amber', 'cool', 'violet'] as const;
export type PaletteName = (typeof PALETTE_NAMES)[number];

export interface Palette {
  surface: { rail: string; sunken: string; canvas: string; card: string; elevated: string; hover: string; active: string };
  border: { hairline: string; grid: string; hover: string };
  text: { primary: string; secondary: string; muted: string; dim: string };
  shadow: { key: string; ambient: string };
  functional: { xpGold: string; success: string; danger: string };
  difficulty: { trivial: string; easy: string; medium: string; hard: string; epic: string };
  rank: { bronze: string; silver: string; gold: string; platinum: string; sapphire: string; amethyst: string };
}

type Six = readonly [string, string, string, string, string, string];
const shadows = (rgb: string, key: string, ambient: string) => [`rgba(${rgb}, ${key})`, `rgba(${rgb}, ${ambient})`] as const;

// One row per colour: light, dark, velmarind, amber, cool, violet.
const SURFACE: Record<keyof Palette['surface'], Six> = {
  rail: ['#E8E8ED', '#262628', '#202731', '#2B251F', '#22272D', '#29242F'],
  sunken: ['#EBEBF0', '#19191B', '#131A23', '#1E1812', '#151A20', '#1C1722'],
  canvas: ['#F5F5F7', '#1C1C1E', '#161D27', '#211B15', '#181D23', '#1F1A25'],
  card: ['#FFFFFF', '#2C2C2E', '#262D37', '#312B25', '#282D33', '#2F2A35'],
  elevated: ['#FFFFFF', '#3A3A3C', '#333B46', '#3F3933', '#353B42', '#3D3844'],
  hover: ['#F0F0F3', '#333336', '#2C343F', '#38322C', '#2F343B', '#36313D'],
  active: ['#E5E5EA', '#3A3A3C', '#333B46', '#3F3933', '#353B42', '#3D3844'],
};
const BORDER: Record<keyof Palette['border'], Six> = {
  hairline: ['#E5E5EA', '#38383A', '#313944', '#3D3731', '#343940', '#3B3642'],
  grid: ['#D1D1D6', '#48484A', '#414954', '#4D4740', '#434950', '#4B4552'],
  hover: ['#C6C6C8', '#545458', '#4D5561', '#5A534C', '#4F555C', '#57525F'],
};
const TEXT: Record<keyof Palette['text'], Six> = {
  primary: ['#1D1D1F', '#F5F5F7', '#F2F6FB', '#F8F5F1', '#F3F6F9', '#F7F4FA'],
  secondary: ['#636366', '#A5A5AA', '#9EA6B3', '#ABA49E', '#A0A6AD', '#ABA4B2'],
  muted: ['#636366', '#A5A5AA', '#9EA6B3', '#ABA49E', '#A0A6AD', '#ABA4B2'],
  dim: ['#AEAEB2', '#545458', '#4D5561', '#5A534C', '#4F555C', '#57525F'],
};
const SHADOW = [
  shadows('29, 29, 32', '0.10', '0.14'),
  shadows('3, 3, 4', '0.50', '0.36'),
  shadows('1, 3, 10', '0.50', '0.36'),
  shadows('6, 3, 1', '0.50', '0.36'),
  shadows('1, 3, 7', '0.50', '0.36'),
  shadows('5, 2, 8', '0.50', '0.36'),
];

// Functional, difficulty and rank colours: light has its own, the five dark palettes share one set.
const LIGHT_FIXED = {
  functional: { xpGold: '#9A4B00', success: '#1F7A36', danger: '#C4001A' },
  difficulty: { trivial: '#6E6E73', easy: '#1F7A36', medium: '#007482', hard: '#B84800', epic: '#7B3FD4' },
  rank: { bronze: '#8A5A2B', silver: '#636366', gold: '#8A6500', platinum: '#4D7076', sapphire: '#1F5FB8', amethyst: '#8A3FC4' },
};
const DARK_FIXED = {
  functional: { xpGold: '#FF9F0A', success: '#30D158', danger: '#FF6961' },
  difficulty: { trivial: '#98989D', easy: '#30D158', medium: '#40C8E0', hard: '#FF8A3D', epic: '#C77DF5' },
  rank: { bronze: '#D9A066', silver: '#AEAEB2', gold: '#FFD60A', platinum: '#9FC4CA', sapphire: '#409CFF', amethyst: '#C77DF5' },
};

function column<K extends string>(rows: Record<K, Six>, i: number): Record<K, string> {
  return Object.fromEntries(Object.entries(rows).map(([k, v]) => [k, (v as Six)[i]])) as Record<K, string>;
}

export const PALETTES: Readonly<Record<PaletteName, Palette>> = Object.fromEntries(
  PALETTE_NAMES.map((name, i) => [
    name,
    {
      surface: column(SURFACE, i),
      border: column(BORDER, i),
      text: column(TEXT, i),
      shadow: { key: SHADOW[i]![0], ambient: SHADOW[i]![1] },
      ...(name === 'light' ? LIGHT_FIXED : DARK_FIXED),
    },
  ]),
) as Record<PaletteName, Palette>;

export interface Accent {
  primary: string;
  onPrimary: string;
}

export const ACCENTS: Readonly<Record<PaletteName, Accent>> = {
  light: { primary: '#005CC2', onPrimary: '#FFFFFF' },
  dark: { primary: '#64AEFF', onPrimary: '#04162B' },
  velmarind: { primary: '#95B2DC', onPrimary: '#08101E' },
  amber: { primary: '#F0B84E', onPrimary: '#241703' },
  cool: { primary: '#6BA6F0', onPrimary: '#0B1626' },
  violet: { primary: '#A78BF5', onPrimary: '#1B1230' },
};

export const ACCENT_TINTS: Readonly<Record<PaletteName, string>> = {
  light: 'rgba(0, 92, 194, 0.10)',
  dark: 'rgba(100, 174, 255, 0.14)',
  velmarind: 'rgba(149, 178, 220, 0.15)',
  amber: 'rgba(240, 184, 78, 0.13)',
  cool: 'rgba(107, 166, 240, 0.15)',
  violet: 'rgba(167, 139, 245, 0.15)',
};

/** Preset sphere colours, the same in every palette. */
export const Sphere = {
  career: '#6D9DE0',
  health: '#6EC79B',
  finance: '#EAB308',
  relations: '#C084FC',
  growth: '#E8734A',
  rest: '#9FBFC4',
} as const;

/** The dimming layer behind dialogs and sheets. */
export const Scrim = 'rgba(0,0,0,0.45)';
