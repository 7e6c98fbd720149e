/** Pieces the SVG charts share: the labelled grid lines and a sphere's XP bar row. */
import { ProgressBar } from '../controls/indicators';
import { Dot, sphereColour } from '../controls/SpherePicker';
import { Border, Fonts, TextColor } from '../tokens';
import { groupThousands } from '../../i18n/format';
import type { Sphere } from '../../domain/types';

export const chartLabel = { fontFamily: Fonts.mono, fontSize: 12, fontWeight: 500 } as const;

/** Horizontal lines from the plot's left edge to 10 before the right; each label sits 4 below its line. */
export function ChartGrid({ marks, left, width }: { marks: readonly { x: number; y: number; text: string }[]; left: number; width: number }) {
  return (
    <>
      {marks.map((g) => (
        <g key={g.text}>
          <line x1={left} x2={width - 10} y1={g.y - 4} y2={g.y - 4} stroke={Border.hairline} strokeWidth={1} />
          <text x={g.x} y={g.y} textAnchor="end" fill={TextColor.secondary} style={chartLabel} data-grid-label>
            {g.text}
          </text>
        </g>
      ))}
    </>
  );
}

/** A sphere's dot and name, its grouped XP at the right, and a bar under them. */
export function SphereXpBar({ sphere, xp, percent, figureColour }: { sphere: Sphere; xp: number; percent: number; figureColour: string }) {
  return (
    <div data-sphere-row={sphere.id} style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
        <Dot colour={sphereColour(sphere.colorKey)} />
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, flex: 1, minWidth: 0, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{sphere.name}</span>
        <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: figureColour, whiteSpace: 'nowrap' }}>{groupThousands(xp)} XP</span>
      </div>
      <ProgressBar percent={percent} />
    </div>
  );
}
