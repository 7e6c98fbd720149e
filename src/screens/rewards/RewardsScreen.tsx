/** The rewards shop: the coin balance, recovery and bonus rewards, and the latest redemptions. */
import { Fragment, useMemo, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { EmptyState } from '../../components/EmptyState';
import { Dialog } from '../../components/layers/Dialog';
import { PageHeader } from '../../components/PageHeader';
import { RowDivider, SectionHeader, SettingsGroup } from '../../components/settingsRows';
import { Toast, useToast } from '../../components/Toast';
import { ContentMaxWidth, Functional, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Reward } from '../../domain/types';
import { useScrollMemory } from '../../nav/scrollMemory';
import { selectCoinBalance, useAppStore } from '../../store/appStore';
import { DialogButton } from './dialogButtons';
import { CoinGlyph, HistoryRow, RewardRow } from './RewardRows';
import { REWARDS_TEXTS } from './rewards.texts';
import { coinWord, isBonus, recentRedemptions, redeemToast } from './rewardsModel';

function Section({ title, count, children }: { title: string; count?: number; children: ReactNode[] }) {
  return (
    <section style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={title} count={count} />
      <SettingsGroup>
        {children.map((child, i) => (
          <Fragment key={i}>
            {i > 0 ? <RowDivider /> : null}
            {child}
          </Fragment>
        ))}
      </SettingsGroup>
    </section>
  );
}

function DeleteDialog({ reward, onClose }: { reward: Reward | null; onClose: () => void }) {
  const texts = REWARDS_TEXTS[useLocale()];
  const confirm = () => {
    if (reward) useAppStore.getState().deleteReward(reward.id);
    onClose();
  };
  return (
    <Dialog visible={reward !== null} onDismiss={onClose} label={texts.deleteTitle}>
      <div style={{ ...Typography.h3, color: TextColor.primary }}>{texts.deleteTitle}</div>
      <div style={{ fontSize: 14, lineHeight: '20px', color: TextColor.secondary }}>{texts.deleteBody}</div>
      <div style={{ display: 'flex', justifyContent: 'space-between', gap: 12 }}>
        <DialogButton tone="soft" onPress={onClose}>
          {texts.cancel}
        </DialogButton>
        <DialogButton tone="danger" weight={500} onPress={confirm}>
          {texts.delete}
        </DialogButton>
      </div>
    </Dialog>
  );
}

export function RewardsScreen() {
  const locale = useLocale();
  const accent = useAccent();
  const texts = REWARDS_TEXTS[locale];
  const navigate = useNavigate();
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  const rewards = useAppStore((s) => s.rewards);
  const redemptions = useAppStore((s) => s.redemptions);
  const spheres = useAppStore((s) => s.spheres);
  const balance = useAppStore(selectCoinBalance);
  const [deleting, setDeleting] = useState<Reward | null>(null);

  const recovery = useMemo(() => rewards.filter((r) => !isBonus(r)), [rewards]);
  const bonuses = useMemo(() => rewards.filter(isBonus), [rewards]);
  const history = useMemo(() => recentRedemptions(redemptions), [redemptions]);
  const restSphere = spheres.find((s) => s.colorKey === 'rest');
  const openForm = () => navigate('/rewards/new');

  const redeem = (reward: Reward) => {
    const text = redeemToast(useAppStore.getState().redeemReward(reward.id), reward.title, locale);
    if (text) showToast(text);
  };
  const row = (reward: Reward) => (
    <RewardRow key={reward.id} reward={reward} balance={balance} restSphere={restSphere} onRedeem={() => redeem(reward)} onDelete={() => setDeleting(reward)} />
  );

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div style={{ padding: '28px 36px 64px' }}>
        <div data-testid="rewards-screen" style={{ maxWidth: ContentMaxWidth, margin: '0 auto', display: 'flex', flexDirection: 'column', gap: 24 }}>
          <PageHeader
            title={texts.title}
            action={{ label: texts.newReward, onPress: openForm, coach: 'rewards.new' }}
            meta={
              <div data-testid="coin-balance" style={{ display: 'flex', alignItems: 'center', gap: 6 }}>
                <CoinGlyph size={18} />
                <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: Functional.xpGold }}>{texts.balance(balance, coinWord(balance, locale))}</span>
              </div>
            }
          />
          {rewards.length === 0 ? (
            <EmptyState icon="redeem" title={texts.emptyTitle} subtitle={texts.emptySubtitle} actionLabel={texts.newReward} onAction={openForm} accent={accent.primary} />
          ) : (
            <>
              {recovery.length > 0 ? (
                <Section title={texts.recovery} count={recovery.length}>
                  {recovery.map(row)}
                </Section>
              ) : null}
              {bonuses.length > 0 ? (
                <Section title={texts.bonuses} count={bonuses.length}>
                  {bonuses.map(row)}
                </Section>
              ) : null}
              {history.length > 0 ? (
                <Section title={texts.history}>
                  {history.map((r) => (
                    <HistoryRow key={r.id} redemption={r} />
                  ))}
                </Section>
              ) : null}
            </>
          )}
        </div>
      </div>
      <DeleteDialog reward={deleting} onClose={() => setDeleting(null)} />
      <Toast toast={toast} />
    </div>
  );
}
