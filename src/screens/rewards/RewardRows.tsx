/** A reward of the shop and a row of the redemption history. */
import { useState } from 'react';
import { XPInline } from '../../components/controls/indicators';
import { Icon } from '../../components/Icon';
import { PressableScale, plainButton } from '../../components/motion';
import { Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Redemption, Reward, Sphere } from '../../domain/types';
import { formatDayKeyShort } from '../../lib/dateText';
import { formatXpAmount } from '../../rules/ledger';
import { REST_BLOCK_XP } from '../../rules/rest';
import { useCoachTarget } from '../../tour/coachTarget';
import { useTourStore } from '../../tour/tourStore';
import { REWARDS_TEXTS } from './rewards.texts';
import { coinWord, historyDayKey, isBonus, rewardRowState, safeCount } from './rewardsModel';
import { onePress } from '../../components/onePress';

export function CoinGlyph({ size = 16 }: { size?: number }) {
  return <Icon name="toll" size={size} weight={600} color={Functional.xpGold} />;
}

const rowBox = {
  minHeight: 56,
  boxSizing: 'border-box',
  padding: '8px 8px 8px 16px',
  display: 'flex',
  flexWrap: 'wrap',
  alignItems: 'center',
  gap: 8,
} as const;

const titleStyle = {
  fontSize: 15,
  lineHeight: '20px',
  color: TextColor.primary,
  display: '-webkit-box',
  WebkitLineClamp: 2,
  WebkitBoxOrient: 'vertical',
  overflow: 'hidden',
  overflowWrap: 'anywhere',
} as const;

const subStyle = { fontSize: 13, lineHeight: '17px', color: TextColor.secondary } as const;
const goldFigure = { fontSize: 15, lineHeight: '20px', fontWeight: 600, color: Functional.xpGold } as const;

/** An imported reward without a usable title still gets a row. */
const titleOf = (title: unknown) => (typeof title === 'string' && title.trim() !== '' ? title : '—');

export function RewardRow({ reward, balance, restSphere, onRedeem, onDelete }: { reward: Reward; balance: number; restSphere: Sphere | undefined; onRedeem: () => void; onDelete: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const texts = REWARDS_TEXTS[locale];
  const [hover, setHover] = useState(false);
  const bonus = isBonus(reward);
  const state = rewardRowState(reward, balance);
  const xp = formatXpAmount(REST_BLOCK_XP);
  const coachRef = useCoachTarget<HTMLDivElement>('rewards.row', useTourStore((s) => s.run?.ctx.rewardId === reward.id));
  return (
    <div ref={coachRef} data-reward-row={reward.id} style={rowBox}>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 2, flex: '1 1 200px', minWidth: 0 }}>
        <span style={titleStyle}>{titleOf(reward.title)}</span>
        {!bonus ? (
          <span style={{ ...subStyle, display: 'flex', flexWrap: 'wrap', columnGap: 12 }}>
            <span>{texts.recoveryFree}</span>
            <span>{restSphere ? texts.recoveryXp(xp, restSphere.name) : xp}</span>
          </span>
        ) : state.shortfall > 0 ? (
          <span style={subStyle}>{texts.need(state.shortfall)}</span>
        ) : null}
      </div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, marginLeft: 'auto', marginRight: 4 }}>
        {bonus ? (
          <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4 }}>
            <CoinGlyph />
            <span style={goldFigure}>{state.cost}</span>
          </span>
        ) : null}
        {state.used ? (
          <span style={{ fontSize: 13, lineHeight: '17px', color: TextColor.secondary }}>{texts.used}</span>
        ) : (
          <PressableScale
            onClick={onePress(onRedeem)}
            disabled={!state.enabled}
            aria-label={bonus ? texts.buyFor(state.cost, coinWord(state.cost, locale)) : texts.checkOff}
            style={{
              height: 32,
              padding: '0 14px',
              borderRadius: Radius.chip,
              background: accent.primary,
              color: accent.onPrimary,
              fontSize: 15,
              lineHeight: '20px',
              fontWeight: 600,
              opacity: state.enabled ? 1 : 0.5,
              cursor: state.enabled ? 'pointer' : 'default',
            }}
          >
            {bonus ? texts.buy : texts.checkOff}
          </PressableScale>
        )}
        <button
          type="button"
          aria-label={texts.delete}
          onClick={onDelete}
          onPointerEnter={() => setHover(true)}
          onPointerLeave={() => setHover(false)}
          style={{
            ...plainButton,
            width: 44,
            height: 44,
            borderRadius: 22,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            background: hover ? Surface.hover : 'transparent',
          }}
        >
          <Icon name="delete" size={18} color={TextColor.muted} />
        </button>
      </div>
    </div>
  );
}

export function HistoryRow({ redemption }: { redemption: Redemption }) {
  const locale = useLocale();
  const day = historyDayKey(redemption);
  const coins = safeCount(redemption.coinsSpent);
  const xp = safeCount(redemption.xpEarned);
  return (
    <div data-history-row={redemption.id} style={rowBox}>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 2, flex: '1 1 200px', minWidth: 0 }}>
        <span style={titleStyle}>{titleOf(redemption.rewardTitle)}</span>
        {day ? <span style={subStyle}>{formatDayKeyShort(day, locale)}</span> : null}
      </div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, marginLeft: 'auto', marginRight: 4 }}>
        {coins > 0 ? (
          <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4 }}>
            <CoinGlyph />
            <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 500, color: TextColor.secondary }}>-{coins}</span>
          </span>
        ) : null}
        {xp > 0 ? <XPInline xp={xp} color={Functional.success} /> : null}
      </div>
    </div>
  );
}
