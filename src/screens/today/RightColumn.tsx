import { memo, useState } from 'react';
import { motion } from 'motion/react';
import { HelpHint } from '../../components/controls/FieldLabel';
import { ProgressBar, ProgressRing, XPBadge } from '../../components/controls/indicators';
import { Icon } from '../../components/Icon';
import { PressableScale, RevealView } from '../../components/motion';
import { Functional, Rank, Radius, Spring, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatHm } from '../../lib/timeOfDay';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { formatXpAmount } from '../../rules/ledger';
import { rankLabel } from '../../rules/levels';
import { plural } from '../../lib/plural';
import { questTitle } from '../../rules/quests';
import { REST_BLOCK_XP } from '../../rules/rest';
import { selectLevel, useAppStore } from '../../store/appStore';
import type { QuestWithProgress } from '../../store/selectors';
import type { ShowToast } from '../../tasks/useCompletionFlow';
import { CoachView } from '../../tour/coachTarget';
import { COIN_FORMS } from './coinForms';
import { TODAY_SCREEN_TEXTS } from './today.texts';
import { questPercent, questProgressText, restHours, restWindow } from './todayModel';

const card = { borderRadius: Radius.card, background: Surface.card, padding: 16, display: 'flex', flexDirection: 'column' } as const;
const secondary = { fontSize: 15, lineHeight: '20px', color: TextColor.secondary } as const;
const cardTitle = { ...Typography.h2, fontWeight: 600, color: TextColor.primary, margin: 0 } as const;

export const LevelCard = memo(function LevelCard() {
  const locale = useLocale();
  const level = useAppStore((s) => selectLevel(s));
  return (
    <CoachView target="today.level" style={{ ...card, flexDirection: 'row', alignItems: 'center', gap: 16 }}>
      <ProgressRing size={84} strokeWidth={7} progress={level.progressPercent}>
        <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center' }}>
          <span style={{ fontSize: 26, lineHeight: '28px', fontWeight: 600, color: TextColor.primary }}>{level.level}</span>
          <span style={{ fontSize: 11, lineHeight: '13px', fontWeight: 500, color: TextColor.secondary }}>{TODAY_SCREEN_TEXTS[locale].level}</span>
        </div>
      </ProgressRing>
      <div style={{ display: 'flex', flexDirection: 'column', minWidth: 0 }}>
        <span style={{ fontSize: 17, lineHeight: '22px', fontWeight: 600, color: Rank[level.rank.id] }}>{rankLabel(level.rank.id, locale)}</span>
        <span style={secondary}>
          {level.xpIntoLevel} / {level.xpForNext} XP
        </span>
      </div>
    </CoachView>
  );
});

function QuestRow({ quest, onClaim }: { quest: QuestWithProgress; onClaim: () => void }) {
  const locale = useLocale();
  const done = quest.status === 'done';
  const claimable = done && !quest.rewardClaimed;
  const body = (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 6, width: '100%' }}>
      <div style={{ display: 'flex', justifyContent: 'space-between', gap: 8 }}>
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis', minWidth: 0 }}>
          {questTitle(quest, locale)}
        </span>
        <span style={{ ...secondary, color: done ? Functional.success : TextColor.secondary, display: 'inline-flex', alignItems: 'center', gap: 4, flexShrink: 0 }}>
          {done ? (
            <motion.span initial={{ scale: 0 }} animate={{ scale: 1 }} transition={{ type: 'spring', ...Spring.bouncy }} style={{ display: 'flex' }}>
              <Icon name="check" size={14} weight={700} />
            </motion.span>
          ) : null}
          {questProgressText(quest.current, quest.target)}
        </span>
      </div>
      <ProgressBar percent={questPercent(quest.current, quest.target)} done={done} />
    </div>
  );
  return (
    <div data-quest={quest.id} data-claimed={quest.rewardClaimed || undefined} style={{ opacity: quest.rewardClaimed ? 0.5 : 1 }}>
      {claimable ? (
        <PressableScale onClick={onClaim} style={{ width: '100%', textAlign: 'left' }}>
          {body}
        </PressableScale>
      ) : (
        body
      )}
    </div>
  );
}

export function QuestsCard({ quests, showToast }: { quests: readonly QuestWithProgress[]; showToast: ShowToast }) {
  const locale = useLocale();
  const texts = TODAY_SCREEN_TEXTS[locale];
  const paused = useAppStore((s) => s.settings.pauseMode);
  const claim = (id: string) => {
    const result = useAppStore.getState().claimQuest(id);
    if (result) showToast(texts.xpAndCoins(formatXpAmount(result.xp), result.coins, plural(result.coins, locale, COIN_FORMS)));
  };
  return (
    <CoachView target="today.quests" enabled={!paused} data-testid="quests-card" style={{ ...card, gap: 14 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
        <h2 style={cardTitle}>{texts.todaysQuests}</h2>
        <HelpHint id="quests" />
      </div>
      {paused ? (
        <span style={secondary}>{texts.questsPaused}</span>
      ) : quests.length === 0 ? (
        <span style={secondary}>{texts.noActiveQuests}</span>
      ) : (
        <div style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
          {quests.map((q) => (
            <QuestRow key={q.id} quest={q} onClaim={() => claim(q.id)} />
          ))}
        </div>
      )}
    </CoachView>
  );
}

/** Redrawn only when the day, the plan or the toast changes, not on every task press. */
export const RestCard = memo(function RestCard({
  todayKey,
  dayStartHour,
  planned,
  showToast,
}: {
  todayKey: string;
  dayStartHour: number;
  planned: boolean;
  showToast: ShowToast;
}) {
  const locale = useLocale();
  const accent = useAccent();
  const clock = useDevicePrefs((s) => s.timeFormat);
  const texts = TODAY_SCREEN_TEXTS[locale];
  const [hover, setHover] = useState(false);
  const hours = restHours(dayStartHour);
  const plan = () => {
    const { start, end } = restWindow(todayKey, dayStartHour);
    useAppStore.getState().addBlock({ start, end, type: 'rest', title: texts.eveningOff });
    showToast(texts.restPlanned(formatXpAmount(REST_BLOCK_XP)));
  };
  return (
    <div data-testid="rest-card" style={{ ...card, gap: 12 }}>
      <h2 style={cardTitle}>{texts.rest}</h2>
      <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'baseline', gap: 8 }}>
        <span style={secondary}>{texts.eveningOff}</span>
        <XPBadge xp={REST_BLOCK_XP} />
      </div>
      {planned ? (
        <RevealView>
          <button type="button" disabled style={{ border: 'none', background: 'none', padding: 0, font: 'inherit', fontSize: 15, lineHeight: '20px', fontWeight: 500, color: Functional.success, minHeight: 44 }}>
            {texts.plannedToday}
          </button>
        </RevealView>
      ) : (
        <PressableScale
          onClick={plan}
          scaleTo={1}
          onPointerEnter={() => setHover(true)}
          onPointerLeave={() => setHover(false)}
          style={{ opacity: hover ? 0.8 : 1, height: 44, padding: '0 16px', borderRadius: 10, background: accent.tint, display: 'flex', alignItems: 'center', gap: 6, color: accent.primary, fontSize: 15, lineHeight: '20px', fontWeight: 500 }}
        >
          <Icon name="bedtime" size={16} color={accent.primary} />
          {texts.planRest(`${formatHm(hours.from, clock)}-${formatHm(hours.to, clock)}`)}
        </PressableScale>
      )}
    </div>
  );
});
