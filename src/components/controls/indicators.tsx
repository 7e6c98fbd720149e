/** Progress bars, rings and labels; XP, difficulty and sphere badges; the no-deadline mark. */
import type { ReactNode } from 'react';
import { motion } from 'motion/react';
import type { Difficulty as DifficultyId } from '../../domain/types';
import { formatPercent } from '../../i18n/format';
import { DIFFICULTY_LABELS } from '../../lib/constants';
import { NO_DEADLINE } from '../../lib/dateText';
import { clampPercent } from '../../rules/progress';
import { Icon } from '../Icon';
import { useStoreList } from '../storeLists';
import { Border, Difficulty, Fonts, Functional, TextColor } from '../tokens';
import { useAccent, useLocale } from '../useFrameSettings';
import { Dot, sphereColour } from './SpherePicker';

const slow = { duration: 0.26, ease: 'easeOut' } as const;

function fillColour(color: string | undefined, done: boolean | undefined, accent: string): string {
  return color ?? (done ? Functional.success : accent);
}

export function ProgressBar({ percent, color, done, label }: { percent: number; color?: string; done?: boolean; label?: ReactNode }) {
  const accent = useAccent();
  const p = clampPercent(percent);
  return (
    <div>
      <div role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={p} style={{ height: 8, borderRadius: 4, background: Border.hairline, overflow: 'hidden' }}>
        <motion.div initial={false} animate={{ width: `${p}%` }} transition={slow} style={{ height: '100%', borderRadius: 4, background: fillColour(color, done, accent.primary) }} />
      </div>
      {label ? <div style={{ marginTop: 8 }}>{label}</div> : null}
    </div>
  );
}

/** The ring's geometry: radius, circumference and the dash offset that shows `progress` percent. */
export function ringGeometry(size: number, strokeWidth: number, progress: number) {
  const radius = (size - strokeWidth) / 2;
  const circumference = 2 * Math.PI * radius;
  const p = Math.min(100, Math.max(0, Number.isFinite(progress) ? progress : 0));
  return { radius, circumference, offset: circumference * (1 - p / 100) };
}

export function ProgressRing({ size = 120, strokeWidth = 10, progress, color, done, children }: { size?: number; strokeWidth?: number; progress: number; color?: string; done?: boolean; children?: ReactNode }) {
  const accent = useAccent();
  const { radius, circumference, offset } = ringGeometry(size, strokeWidth, progress);
  const c = size / 2;
  return (
    <div style={{ position: 'relative', width: size, height: size }}>
      <svg width={size} height={size} style={{ transform: 'rotate(-90deg)' }} aria-hidden>
        <circle cx={c} cy={c} r={radius} fill="none" stroke={Border.hairline} strokeWidth={strokeWidth} />
        <motion.circle
          cx={c}
          cy={c}
          r={radius}
          fill="none"
          stroke={fillColour(color, done, accent.primary)}
          strokeWidth={strokeWidth}
          strokeLinecap="round"
          strokeDasharray={circumference}
          initial={false}
          animate={{ strokeDashoffset: offset }}
          transition={slow}
        />
      </svg>
      <div style={{ position: 'absolute', inset: 0, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>{children}</div>
    </div>
  );
}

export function ProgressLabel({ percent, detail, size = 'sm', percentColor = TextColor.primary, detailColor = TextColor.muted }: { percent: number; detail?: ReactNode; size?: 'sm' | 'lg'; percentColor?: string; detailColor?: string }) {
  const locale = useLocale();
  const lg = size === 'lg';
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'baseline', gap: 8 }}>
      <span style={{ fontSize: lg ? 20 : 13, lineHeight: lg ? '26px' : '18px', fontWeight: 600, color: percentColor }}>{formatPercent(percent, locale)}</span>
      {detail !== undefined ? (
        <span style={{ fontSize: 13, lineHeight: lg ? '26px' : '18px', color: detailColor }}>
          {'· '}
          {detail}
        </span>
      ) : null}
    </div>
  );
}

export const xpBadgeText = (xp: number) => (xp === 0 ? '0 XP' : `+${xp} XP`);

export function XPBadge({ xp, trailingWord }: { xp: number; trailingWord?: string }) {
  return (
    <span style={{ display: 'inline-flex', alignItems: 'baseline', gap: 5 }}>
      <span style={{ fontSize: 14, lineHeight: '20px', fontWeight: 500, color: xp === 0 ? TextColor.muted : Functional.xpGold }}>{xpBadgeText(xp)}</span>
      {trailingWord ? <span style={{ fontSize: 13, lineHeight: '18px' }}>{trailingWord}</span> : null}
    </span>
  );
}

export function XPInline({ xp, color, children }: { xp: number; color?: string; children?: ReactNode }) {
  const colour = xp === 0 ? TextColor.muted : (color ?? Functional.xpGold);
  return (
    <span style={{ fontFamily: Fonts.mono, fontSize: 13, lineHeight: '18px', fontWeight: 600, color: colour, display: 'inline-flex', gap: 4 }}>
      <span>
        {xp === 0 ? '' : '+'}
        {children ?? xp}
      </span>
      <span>XP</span>
    </span>
  );
}

export function DifficultyBadge({ difficulty }: { difficulty: DifficultyId }) {
  const locale = useLocale();
  const colour = Difficulty[difficulty];
  return (
    <span
      style={{
        display: 'inline-flex',
        alignItems: 'center',
        height: 24,
        padding: '0 8px',
        borderRadius: 10,
        background: `color-mix(in srgb, ${colour} 14%, transparent)`,
        color: colour,
        fontSize: 12,
        lineHeight: '16px',
        fontWeight: 500,
      }}
    >
      {DIFFICULTY_LABELS[locale][difficulty]}
    </span>
  );
}

export function SphereDot({ sphereId, showLabel = true, labelStyle }: { sphereId: string | null | undefined; showLabel?: boolean; labelStyle?: React.CSSProperties }) {
  const spheres = useStoreList('spheres');
  const sphere = spheres.find((s) => s.id === sphereId);
  if (!sphere) return null;
  return (
    <span style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
      <Dot colour={sphereColour(sphere.colorKey)} />
      {showLabel ? <span style={{ fontSize: 12, lineHeight: '16px', color: TextColor.secondary, ...labelStyle }}>{sphere.name}</span> : null}
    </span>
  );
}

export function NoDeadline() {
  const locale = useLocale();
  return (
    <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4, color: TextColor.secondary }}>
      <Icon name="all_inclusive" size={14} />
      <span style={{ fontSize: 13, lineHeight: '17px', fontStyle: 'italic' }}>{NO_DEADLINE[locale].toLocaleLowerCase(locale)}</span>
    </span>
  );
}

export function FilterRow({ style, children }: { style?: React.CSSProperties; children?: ReactNode }) {
  return <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8, ...style }}>{children}</div>;
}
