import type { Task } from '../domain/types';
import { Border, Fonts, TextColor } from '../components/tokens';
import { useAccent } from '../components/useFrameSettings';
import { streakSegments } from '../rules/habits';

export function StreakProgress({ task }: { task: Pick<Task, 'currentCount' | 'targetCount'> }) {
  const accent = useAccent();
  const current = Number.isFinite(task.currentCount) ? task.currentCount : 0;
  return (
    <span style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
      <span data-streak-segments="" style={{ display: 'flex', gap: 3 }}>
        {streakSegments({ currentCount: current, targetCount: task.targetCount }).map((filled, i) => (
          <span key={i} data-filled={filled || undefined} style={{ width: 12, height: 6, borderRadius: 2, background: filled ? accent.primary : Border.hairline }} />
        ))}
      </span>
      <span style={{ fontFamily: Fonts.mono, fontSize: 13, lineHeight: '18px', fontWeight: 500, color: TextColor.secondary }}>
        {current} / {task.targetCount}
      </span>
    </span>
  );
}
