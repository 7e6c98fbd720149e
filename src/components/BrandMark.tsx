export interface BrandMarkProps {
  /** Drawn at size x size points. */
  size: number;
  /** The ground the small mark sits on. */
  on?: 'dark' | 'light';
  /** One solid colour instead of the gradients. */
  mono?: string;
}

const SMALL = { dark: { base: '#6284B6', highlight: '#DCE8FA' }, light: { base: '#3D557E', highlight: '#121A26' } };

/** The three-triangle mark: solid, two-tone below 16 points, full gradients otherwise. */
export function BrandMark({ size, on = 'dark', mono }: BrandMarkProps) {
  const svg = { width: size, height: size, viewBox: '0 0 64 64', 'aria-hidden': true, focusable: false } as const;
  if (mono) {
    return (
      <svg {...svg}>
        <path d="M32 10 L58 54 L6 54 Z" fill={mono} />
      </svg>
    );
  }
  if (size < 16) {
    const { base, highlight } = SMALL[on];
    return (
      <svg {...svg} data-variant="small">
        <path d="M32 10 L58 54 L6 54 Z" fill={base} />
        <path d="M32 33 L45 54 L19 54 Z" fill={highlight} />
      </svg>
    );
  }
  return (
    <svg {...svg} data-variant="full">
      <defs>
        <linearGradient id="vmRight" gradientUnits="userSpaceOnUse" x1="32" y1="10" x2="58" y2="54">
          <stop offset="0" stopColor="#E5EFFF" />
          <stop offset="1" stopColor="#6284B6" />
        </linearGradient>
        <linearGradient id="vmLeft" gradientUnits="userSpaceOnUse" x1="6" y1="54" x2="32" y2="10">
          <stop offset="0" stopColor="#344F7C" />
          <stop offset="1" stopColor="#BFD5F6" />
        </linearGradient>
        <linearGradient id="vmInner" gradientUnits="userSpaceOnUse" x1="19" y1="54" x2="45" y2="32">
          <stop offset="0" stopColor="#6284B6" />
          <stop offset="1" stopColor="#E5EFFF" />
        </linearGradient>
      </defs>
      <path d="M32 10 L58 54 H32 Z" fill="url(#vmRight)" />
      <path d="M32 10 L6 54 H32 Z" fill="url(#vmLeft)" />
      <path d="M32 33 L45 54 H19 Z" fill="url(#vmInner)" />
    </svg>
  );
}
