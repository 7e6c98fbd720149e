import { Functional, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { greetingForNow } from '../../lib/dateText';
import type { TodayProgress } from '../../rules/progress';
import { useAppStore } from '../../store/appStore';
import { TODAY_SCREEN_TEXTS } from './today.texts';

export function TitleBlock({ progress }: { progress: TodayProgress }) {
  const locale = useLocale();
  const texts = TODAY_SCREEN_TEXTS[locale];
  const name = useAppStore((s) => s.profile.name);
  const paused = useAppStore((s) => s.settings.pauseMode);
  const shownName = typeof name === 'string' && name.trim() ? name.trim() : texts.friend;
  const summary = { fontSize: 15, lineHeight: '20px', color: TextColor.secondary } as const;
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
      <h1 style={{ ...Typography.display, color: TextColor.primary, margin: 0, overflowWrap: 'anywhere' }}>
        {greetingForNow(locale)}, {shownName}
      </h1>
      <div data-testid="today-summary" style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12 }}>
        {progress.planned > 0 || progress.xpLeft > 0 ? (
          <span style={summary}>
            {progress.planned > 0 ? texts.doneOf(progress.done, progress.planned) : null}
            {progress.xpLeft > 0 ? (
              <>
                {progress.planned > 0 ? ' · ' : null}
                <span style={{ color: Functional.xpGold, fontWeight: 500 }}>+{progress.xpLeft} XP</span>
                {texts.leftToday}
              </>
            ) : null}
          </span>
        ) : null}
        {paused ? (
          <span style={{ ...Typography.caption, height: 24, padding: '0 8px', borderRadius: Radius.chip, background: Surface.card, color: TextColor.secondary, display: 'inline-flex', alignItems: 'center' }}>
            {texts.pauseMode}
          </span>
        ) : null}
      </div>
    </div>
  );
}
