/** The new reward form, drawn above the screen it was opened from. */
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { SegmentedPills } from '../../components/controls/Segmented';
import { Icon } from '../../components/Icon';
import { Dialog } from '../../components/layers/Dialog';
import { RevealView, plainButton } from '../../components/motion';
import { RowDivider } from '../../components/settingsRows';
import { Border, Fonts, OverlaySurface, Radius, Scrim, Surface, TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { RewardCategory } from '../../domain/types';
import { useCloseOverlay } from '../../nav/OverlaySlot';
import { selectCoinBalance, useAppStore } from '../../store/appStore';
import { CoachView, useCoachTarget } from '../../tour/coachTarget';
import { DialogButton } from './dialogButtons';
import { NEW_REWARD_TEXTS } from './rewards.texts';
import { parseCost } from './rewardsModel';

const group = { background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' } as const;
const choiceRow = { minHeight: 44, boxSizing: 'border-box', padding: '6px 14px', display: 'flex', flexWrap: 'wrap', alignItems: 'center', justifyContent: 'space-between', gap: 8 } as const;
const rowLabel = { fontSize: 15, lineHeight: '22px', color: TextColor.primary } as const;

function CloseButton({ label, onPress }: { label: string; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  // The visible circle is 30 points; the button around it adds 8 on every side to the hit area.
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, padding: 8, margin: -8, flexShrink: 0 }}
    >
      <span
        style={{
          width: 30,
          height: 30,
          boxSizing: 'border-box',
          borderRadius: 15,
          background: Surface.active,
          border: `1px solid ${hover ? Border.hover : 'transparent'}`,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        <Icon name="close" size={13} weight={600} color={TextColor.secondary} />
      </span>
    </button>
  );
}

function DiscardDialog({ open, onKeep, onDiscard }: { open: boolean; onKeep: () => void; onDiscard: () => void }) {
  const texts = NEW_REWARD_TEXTS[useLocale()];
  return (
    <Dialog visible={open} onDismiss={onKeep} maxWidth={360} label={texts.discardTitle}>
      <div data-testid="discard-confirm" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{texts.discardTitle}</div>
        <div style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>{texts.discardBody}</div>
        <div style={{ display: 'flex', justifyContent: 'flex-end', flexWrap: 'wrap', gap: 12, marginTop: 4 }}>
          <DialogButton tone="soft" onPress={onKeep}>
            {texts.keepEditing}
          </DialogButton>
          <DialogButton tone="danger" onPress={onDiscard}>
            {texts.discard}
          </DialogButton>
        </div>
      </div>
    </Dialog>
  );
}

/** Escape asks like the close button does; an Escape meant for the confirmation is left to it. */
function useEscapeToClose(requestClose: () => void, confirmOpen: boolean) {
  const state = useRef({ requestClose, confirmOpen, ours: false });
  state.current.requestClose = requestClose;
  state.current.confirmOpen = confirmOpen;
  useEffect(() => {
    const s = state.current;
    const onDown = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      s.ours = !s.confirmOpen;
      // Marked handled, so the layer the form is drawn in does not close it unasked.
      if (s.ours) e.preventDefault();
    };
    const onUp = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || !s.ours) return;
      s.ours = false;
      s.requestClose();
    };
    window.addEventListener('keydown', onDown);
    window.addEventListener('keyup', onUp);
    return () => {
      window.removeEventListener('keydown', onDown);
      window.removeEventListener('keyup', onUp);
    };
  }, []);
}

function Card({ children }: { children: ReactNode }) {
  return <div style={group}>{children}</div>;
}

export function NewRewardScreen() {
  const texts = NEW_REWARD_TEXTS[useLocale()];
  const close = useCloseOverlay();
  const saveRef = useCoachTarget<HTMLSpanElement>('rewardForm.save');
  const balance = useAppStore(selectCoinBalance);
  const [name, setName] = useState('');
  const [category, setCategory] = useState<RewardCategory>('recovery');
  const [costText, setCostText] = useState('50');
  const [repeatable, setRepeatable] = useState(true);
  const [confirming, setConfirming] = useState(false);
  const title = name.trim();

  const requestClose = () => (title !== '' ? setConfirming(true) : close());
  useEscapeToClose(requestClose, confirming);

  // The form stays pressable while the router renders the way back: create once.
  const created = useRef(false);
  const create = () => {
    if (title === '' || created.current) return;
    created.current = true;
    useAppStore.getState().addReward({ title, category, cost: category === 'recovery' ? 0 : parseCost(costText), isRepeatable: repeatable });
    close();
  };

  return (
    <div
      data-testid="reward-form-scrim"
      onClick={(e) => {
        if (e.target === e.currentTarget) requestClose();
      }}
      style={{ flex: 1, minHeight: 0, background: Scrim, padding: '0 16px', display: 'flex', alignItems: 'center', justifyContent: 'center' }}
    >
      <RevealView
        fromScale={0.94}
        data-testid="reward-form"
        style={{
          ...OverlaySurface,
          background: Surface.canvas,
          width: '100%',
          maxWidth: 560,
          maxHeight: '90%',
          boxSizing: 'border-box',
          padding: 20,
          display: 'flex',
          flexDirection: 'column',
          gap: 16,
        }}
      >
        <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12 }}>
          <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>{texts.title}</h1>
          <CloseButton label={texts.cancel} onPress={requestClose} />
        </div>
        <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', display: 'flex', flexDirection: 'column', gap: 16 }}>
          <Card>
            <label style={{ display: 'flex', flexDirection: 'column', gap: 4, padding: '10px 14px' }}>
              <FieldLabel label={texts.name} required />
              <input
                value={name}
                onChange={(e) => setName(e.target.value)}
                placeholder={texts.placeholder}
                aria-label={texts.name}
                autoFocus
                style={{ minHeight: 32, border: 'none', outline: 'none', background: 'transparent', padding: 0, fontFamily: Fonts.sans, fontSize: 15, lineHeight: '22px', color: TextColor.primary }}
              />
            </label>
          </Card>
          <Card>
            <CoachView target="rewardForm.category" style={choiceRow}>
              <span style={rowLabel}>{texts.category}</span>
              <SegmentedPills<RewardCategory>
                options={[
                  { key: 'recovery', label: texts.recovery },
                  { key: 'bonus', label: texts.bonus },
                ]}
                value={category}
                onChange={setCategory}
              />
            </CoachView>
            <RowDivider />
            <div style={choiceRow}>
              <div style={{ display: 'flex', flexDirection: 'column', minWidth: 0 }}>
                <span style={rowLabel}>{texts.cost}</span>
                <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{category === 'recovery' ? texts.restHint : texts.balance(balance)}</span>
              </div>
              {category === 'recovery' ? (
                <span style={{ fontSize: 15, lineHeight: '22px', fontWeight: 500, color: TextColor.secondary }}>{texts.free}</span>
              ) : (
                <input
                  value={costText}
                  onChange={(e) => setCostText(e.target.value)}
                  inputMode="numeric"
                  aria-label={texts.cost}
                  style={{
                    width: 96,
                    boxSizing: 'border-box',
                    minHeight: 32,
                    border: 'none',
                    outline: 'none',
                    background: 'transparent',
                    padding: 0,
                    textAlign: 'right',
                    fontFamily: Fonts.mono,
                    fontSize: 15,
                    lineHeight: '22px',
                    fontWeight: 500,
                    color: TextColor.primary,
                  }}
                />
              )}
            </div>
          </Card>
          <Card>
            <div style={choiceRow}>
              <span style={rowLabel}>{texts.repeatable}</span>
              <SegmentedPills<boolean>
                options={[
                  { key: true, label: texts.yes },
                  { key: false, label: texts.no },
                ]}
                value={repeatable}
                onChange={setRepeatable}
              />
            </div>
          </Card>
        </div>
        <div style={{ display: 'flex', justifyContent: 'space-between', gap: 12 }}>
          <DialogButton tone="soft" onPress={requestClose}>
            {texts.cancel}
          </DialogButton>
          <span ref={saveRef} style={{ display: 'inline-flex' }}>
            <DialogButton tone="strong" onPress={create} disabled={title === ''}>
              {texts.create}
            </DialogButton>
          </span>
        </div>
      </RevealView>
      <DiscardDialog
        open={confirming}
        onKeep={() => setConfirming(false)}
        onDiscard={() => {
          setConfirming(false);
          close();
        }}
      />
    </div>
  );
}
