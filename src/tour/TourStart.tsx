import { useState, type KeyboardEvent } from 'react';
import { Toggle } from '../components/controls/Toggle';
import { Dialog } from '../components/layers/Dialog';
import { Border, Spacing, TextColor, Typography } from '../components/tokens';
import { useLocale } from '../components/useFrameSettings';
import { useOnboardingStore } from '../onboarding/onboardingStore';
import { useAppStore } from '../store/appStore';
import { GhostAction, PrimaryAction } from '../components/actionButtons';
import { snapshotOf } from './engine';
import { SECTIONS, tourSections } from './steps';
import { TOUR_COPY } from './tourCopy.texts';
import { useTourStore } from './tourStore';
import type { SectionId } from './types';

/** The start dialog, open while the onboarding store asks for it. */
export function TourStart() {
  const open = useOnboardingStore((s) => s.tourStartOpen);
  const close = useOnboardingStore((s) => s.closeTourStart);
  return <TourStartDialog visible={open} onClose={close} />;
}

export function TourStartDialog({ visible, onClose }: { visible: boolean; onClose: () => void }) {
  const copy = TOUR_COPY[useLocale()];
  return (
    <Dialog visible={visible} onDismiss={onClose} maxWidth={420} label={copy.ui.startTitle}>
      <SectionChoice onClose={onClose} />
    </Dialog>
  );
}

/** Mounted with each opening, so the dialog always opens with every section on. */
function SectionChoice({ onClose }: { onClose: () => void }) {
  const copy = TOUR_COPY[useLocale()];
  const [chosen, setChosen] = useState<readonly SectionId[]>(tourSections);
  const flip = (section: SectionId) =>
    setChosen((now) => SECTIONS.filter((s) => (s === section ? !now.includes(s) : now.includes(s))));
  const start = () => {
    if (chosen.length === 0) return;
    useTourStore.getState().start([...chosen, 'finish'], snapshotOf(useAppStore.getState()));
    onClose();
  };

  return (
    <>
      <div style={{ display: 'flex', flexDirection: 'column', gap: Spacing.two }}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{copy.ui.startTitle}</div>
        <div style={{ ...Typography.body, color: TextColor.secondary }}>{copy.ui.startBody}</div>
      </div>
      <div>
        {tourSections.map((section, i) => (
          <SectionRow
            key={section}
            name={copy.sections[section]}
            on={chosen.includes(section)}
            first={i === 0}
            onFlip={() => flip(section)}
          />
        ))}
      </div>
      <div style={{ display: 'flex', justifyContent: 'flex-end', alignItems: 'center', gap: Spacing.two }}>
        <GhostAction label={copy.ui.notNow} onPress={onClose} />
        <PrimaryAction label={copy.ui.start} onPress={start} disabled={chosen.length === 0} padding={Spacing.four} testId="tour-start" />
      </div>
    </>
  );
}

function SectionRow({ name, on, first, onFlip }: { name: string; on: boolean; first: boolean; onFlip: () => void }) {
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key !== ' ' && e.key !== 'Enter') return;
    e.preventDefault();
    onFlip();
  };
  return (
    <div
      role="switch"
      aria-checked={on}
      aria-label={name}
      tabIndex={0}
      onClick={onFlip}
      onKeyDown={onKeyDown}
      style={{
        minHeight: 44,
        padding: `${Spacing.one}px 0`,
        boxSizing: 'content-box',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'space-between',
        gap: Spacing.three,
        borderTop: first ? undefined : `1px solid ${Border.hairline}`,
        cursor: 'pointer',
      }}
    >
      <span style={{ ...Typography.bodyMed, color: TextColor.primary }}>{name}</span>
      {/* The row is the switch; the toggle only shows its state. */}
      <span aria-hidden inert style={{ display: 'inline-flex' }}>
        <Toggle value={on} onValueChange={() => undefined} />
      </span>
    </div>
  );
}
