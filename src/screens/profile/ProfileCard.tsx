/** The user's card: avatar, name and rank, level ring, XP to the next level, streak and total XP. */
import type { ReactNode } from 'react';
import { ProgressRing } from '../../components/controls/indicators';
import { Icon } from '../../components/Icon';
import { PressableScale } from '../../components/motion';
import { Fonts, Functional, Radius, Rank, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { groupThousands } from '../../i18n/format';
import { plural } from '../../lib/plural';
import { rankLabel, type LevelInfo } from '../../rules/levels';
import { DAY_FORMS } from '../../tasks/dayForms';
import { PROFILE_TEXTS } from './profile.texts';
import { splitSlots } from './profileModel';

const monoFigure = { fontFamily: Fonts.mono, fontWeight: 500 } as const;

function Chip({ children }: { children: ReactNode }) {
  return <span style={{ height: 32, boxSizing: 'border-box', padding: '0 12px', borderRadius: Radius.chip, background: Surface.active, display: 'inline-flex', alignItems: 'center', gap: 6 }}>{children}</span>;
}

export function ProfileCard({ name, level, totalXp, streak, onEditName }: { name: string; level: LevelInfo; totalXp: number; streak: number; onEditName: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const texts = PROFILE_TEXTS[locale];
  const toGo = level.xpForNext - level.xpIntoLevel;
  const gold = { fontSize: 13, lineHeight: '18px', fontWeight: 600, color: Functional.xpGold } as const;
  const quiet = { fontSize: 13, lineHeight: '18px', color: TextColor.secondary } as const;
  return (
    <div data-testid="profile-card" style={{ width: 360, maxWidth: '100%', boxSizing: 'border-box', flexShrink: 0, padding: 24, background: Surface.card, borderRadius: Radius.card, display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 20 }}>
      <div style={{ width: 88, height: 88, borderRadius: 44, background: accent.tint, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
        <Icon name="person" size={40} color={accent.primary} />
      </div>
      <PressableScale onClick={onEditName} data-testid="profile-name" style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 2, maxWidth: '100%' }}>
        <span
          style={{
            ...Typography.h1,
            color: name ? TextColor.primary : accent.primary,
            textAlign: 'center',
            display: '-webkit-box',
            WebkitLineClamp: 2,
            WebkitBoxOrient: 'vertical',
            overflow: 'hidden',
            overflowWrap: 'anywhere',
          }}
        >
          {name || texts.addName}
        </span>
        <span data-rank={level.rank.id} style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: Rank[level.rank.id] }}>
          {rankLabel(level.rank.id, locale)}
        </span>
      </PressableScale>
      <ProgressRing size={160} strokeWidth={12} progress={level.progressPercent}>
        <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center' }}>
          <span data-testid="profile-level" style={{ fontSize: 40, lineHeight: '44px', fontWeight: 700, color: TextColor.primary }}>
            {level.level}
          </span>
          <span style={{ fontSize: 13, lineHeight: '16px', fontWeight: 500, color: TextColor.secondary }}>{texts.level}</span>
        </div>
      </ProgressRing>
      <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 2 }}>
        <span data-testid="profile-xp-line" style={{ fontSize: 20, lineHeight: '26px', fontWeight: 600, color: TextColor.primary }}>
          {groupThousands(level.xpIntoLevel)} / {groupThousands(level.xpForNext)} XP
        </span>
        <span data-testid="profile-xp-left" style={{ ...quiet, textAlign: 'center' }}>
          {splitSlots(texts.xpLeft).map((part, i) =>
            part.slot === 'xp' ? (
              <span key={i} style={monoFigure}>
                {groupThousands(toGo)} XP
              </span>
            ) : part.slot === 'level' ? (
              <span key={i} style={monoFigure}>
                {level.level + 1}
              </span>
            ) : (
              <span key={i}>{part.text}</span>
            ),
          )}
        </span>
      </div>
      <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'center', gap: 8 }}>
        <Chip>
          <Icon name="local_fire_department" size={14} color={Functional.xpGold} />
          <span data-testid="profile-streak" style={gold}>
            {streak}
          </span>
          <span style={quiet}>{texts.streakDays(plural(streak, locale, DAY_FORMS))}</span>
        </Chip>
        <Chip>
          <span data-testid="profile-total" style={gold}>
            {groupThousands(totalXp)}
          </span>
          <span style={quiet}>{texts.totalXpChip}</span>
        </Chip>
      </div>
      <PressableScale
        onClick={onEditName}
        style={{ width: '100%', height: 44, borderRadius: 10, background: accent.tint, color: accent.primary, fontSize: 15, lineHeight: '20px', fontWeight: 500, textAlign: 'center' }}
      >
        {texts.editProfile}
      </PressableScale>
    </div>
  );
}
