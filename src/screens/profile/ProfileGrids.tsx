/** The six statistics and the achievements, each a grid of cells in one card. */
import type { ReactNode } from 'react';
import { ProgressBar } from '../../components/controls/indicators';
import { Icon } from '../../components/Icon';
import { SectionHeader } from '../../components/settingsRows';
import { Border, Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { formatHourLabel } from '../../lib/timeOfDay';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { EARLY_BIRD_HOUR, type Achievement } from '../../rules/achievements';
import { PROFILE_TEXTS } from './profile.texts';

/** Cells that wrap and grow; each draws a hairline to its right and below, and the card clips the outer ones. */
function CellGrid({ min, children }: { min: number; children: ReactNode[] }) {
  return (
    <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
      <div style={{ display: 'flex', flexWrap: 'wrap', marginRight: -1, marginBottom: -1 }}>
        {children.map((child, i) => (
          <div key={i} style={{ flex: `1 1 ${min}px`, minWidth: min, boxSizing: 'border-box', padding: 14, borderRight: `1px solid ${Border.hairline}`, borderBottom: `1px solid ${Border.hairline}` }}>
            {child}
          </div>
        ))}
      </div>
    </div>
  );
}

export interface StatFigures {
  totalXp: string;
  coins: number;
  goalsCompleted: number;
  tasksClosed: number;
  activeGoals: number;
  activeHabits: number;
}

export function StatGrid({ figures }: { figures: StatFigures }) {
  const texts = PROFILE_TEXTS[useLocale()];
  const cells: [string, string | number, string][] = [
    ['total', figures.totalXp, texts.statTotalXp],
    ['coins', figures.coins, texts.statCoins],
    ['goals-done', figures.goalsCompleted, texts.statGoalsDone],
    ['tasks-done', figures.tasksClosed, texts.statTasksDone],
    ['goals-active', figures.activeGoals, texts.statGoalsActive],
    ['habits-active', figures.activeHabits, texts.statRoutinesActive],
  ];
  return (
    <section data-testid="profile-stats" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={texts.statistics} />
      <CellGrid min={160}>
        {cells.map(([id, value, label]) => (
          <div key={id} data-stat={id} style={{ display: 'flex', flexDirection: 'column' }}>
            <span data-value style={{ fontSize: 22, lineHeight: '28px', fontWeight: 700, color: TextColor.primary }}>
              {value}
            </span>
            <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{label}</span>
          </div>
        ))}
      </CellGrid>
    </section>
  );
}

export function AchievementGrid({ achievements }: { achievements: readonly Achievement[] }) {
  const texts = PROFILE_TEXTS[useLocale()];
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const earned = achievements.filter((a) => a.earned).length;
  return (
    <section data-testid="achievements" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={texts.achievements} count={`${earned} / ${achievements.length}`} />
      <CellGrid min={200}>
        {achievements.map((a) => {
          const words = texts[a.id];
          return (
            <div key={a.id} data-achievement={a.id} data-earned={a.earned || undefined} style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
              <div style={{ width: 36, height: 36, borderRadius: 18, background: Surface.active, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
                <Icon name="emoji_events" size={18} color={a.earned ? Functional.xpGold : TextColor.muted} />
              </div>
              <div style={{ display: 'flex', flexDirection: 'column', gap: 2 }}>
                <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 500, color: a.earned ? TextColor.primary : TextColor.secondary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden' }}>
                  {words.title}
                </span>
                <span style={{ fontSize: 13, lineHeight: '18px', color: a.earned ? TextColor.secondary : TextColor.muted }}>
                  {words.description.replace('{hour}', formatHourLabel(EARLY_BIRD_HOUR, timeFormat))}
                </span>
              </div>
              {a.earned ? null : (
                <ProgressBar
                  percent={(a.progress / a.target) * 100}
                  label={
                    <span data-progress style={{ fontSize: 13, lineHeight: '18px', color: TextColor.muted }}>
                      {a.progress} / {a.target}
                    </span>
                  }
                />
              )}
            </div>
          );
        })}
      </CellGrid>
    </section>
  );
}
