/** Small pieces the goal and stage screens share: cards, buttons, action rows and the confirmation dialog. */
import { Fragment, useState, type CSSProperties, type ReactNode } from 'react';
import { ProgressBar, ProgressLabel } from '../../components/controls/indicators';
import { Icon } from '../../components/Icon';
import { Dialog } from '../../components/layers/Dialog';
import { PressableScale, plainButton } from '../../components/motion';
import { Border, ContentMaxWidth, Functional, Inset, Radius, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';
import type { Task } from '../../domain/types';
import { TaskCard } from '../../tasks/TaskCard';
import { GroupCard, RowDivider } from '../../tasks/TaskGroup';
import { formActions, useCoachTarget } from '../../tour/coachTarget';

export const card: CSSProperties = { background: Surface.card, borderRadius: Radius.card };

export function Hairline({ inset = Inset.card }: { inset?: number }) {
  return <div aria-hidden style={{ height: 1, marginLeft: inset, background: Border.hairline }} />;
}

/** The scroll area and the two columns of the goal and stage screens. */
export function DetailFrame({ scroll, testId, left, right }: { scroll?: object; testId: string; left: ReactNode; right?: ReactNode }) {
  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div style={{ padding: '28px 36px 64px' }}>
        {/* At a large interface scale in the smallest window the side column goes below rather than squeezing the left one. */}
        <div data-testid={testId} style={{ display: 'flex', flexWrap: 'wrap', gap: 32, alignItems: 'flex-start', maxWidth: ContentMaxWidth, margin: '0 auto' }}>
          <div style={{ flex: '1 1 400px', minWidth: 0, display: 'flex', flexDirection: 'column', gap: 24 }}>{left}</div>
          {right ? <div style={{ width: 300, flexShrink: 0, display: 'flex', flexDirection: 'column', gap: 16 }}>{right}</div> : null}
        </div>
      </div>
    </div>
  );
}

/** The round pencil button beside a title. */
export function EditButton({ label, onPress, coach }: { label: string; onPress: () => void; coach?: string }) {
  const accent = useAccent();
  const coachRef = useCoachTarget<HTMLButtonElement>(coach);
  return (
    <PressableScale
      ref={coachRef}
      aria-label={label}
      scaleTo={0.92}
      onClick={onPress}
      hoverStyle={{ background: Surface.hover }}
      style={{ width: 32, height: 32, borderRadius: 16, flexShrink: 0, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
    >
      <Icon name="edit" size={16} color={accent.primary} />
    </PressableScale>
  );
}

/** The banner's button and the side column's big button share the tinted or filled accent look. */
export function AccentButton({ label, onPress, filled, height, weight, testId }: { label: string; onPress: () => void; filled?: boolean; height: number; weight: number; testId?: string }) {
  const accent = useAccent();
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      data-testid={testId}
      data-filled={filled ? '' : undefined}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        ...plainButton,
        height,
        padding: '0 16px',
        borderRadius: 10,
        background: filled ? accent.primary : accent.tint,
        color: filled ? accent.onPrimary : accent.primary,
        fontSize: 15,
        lineHeight: '20px',
        fontWeight: weight,
        textAlign: 'center',
        opacity: hover ? 0.85 : 1,
      }}
    >
      {label}
    </button>
  );
}

export interface ActionItem {
  label: string;
  tone: 'accent' | 'danger';
  onPress: () => void;
}

function ActionRow({ item }: { item: ActionItem }) {
  const accent = useAccent();
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      onClick={item.onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        ...plainButton,
        width: '100%',
        minHeight: 44,
        padding: `0 ${Inset.card}px`,
        display: 'flex',
        alignItems: 'center',
        background: hover ? Surface.hover : 'transparent',
        fontSize: 15,
        lineHeight: '20px',
        fontWeight: 600,
        color: item.tone === 'danger' ? Functional.danger : accent.primary,
      }}
    >
      {item.label}
    </button>
  );
}

export function ActionCard({ items, label }: { items: readonly ActionItem[]; label: string }) {
  return (
    <div role="group" aria-label={label} style={{ ...card, overflow: 'hidden' }}>
      {items.map((item, i) => (
        <Fragment key={item.label}>
          {i > 0 ? <Hairline /> : null}
          <ActionRow item={item} />
        </Fragment>
      ))}
    </div>
  );
}

const dialogButton: CSSProperties = { height: 40, padding: '0 20px', borderRadius: 10, fontSize: 14, lineHeight: '20px' };

export function GhostButton({ label, onPress }: { label: string; onPress: () => void }) {
  return (
    <PressableScale onClick={onPress} style={{ ...dialogButton, background: Surface.hover, border: `1px solid ${Border.hover}`, color: TextColor.secondary, fontWeight: 500 }}>
      {label}
    </PressableScale>
  );
}

export function ConfirmButton({ label, onPress, tone, disabled, coach }: { label: string; onPress: () => void; tone: 'primary' | 'danger'; disabled?: boolean; coach?: string }) {
  const accent = useAccent();
  const look = tone === 'danger' ? { background: withAlpha(Functional.danger, 0.12), color: Functional.danger } : { background: accent.primary, color: accent.onPrimary };
  const coachRef = useCoachTarget<HTMLButtonElement>(coach);
  return (
    <PressableScale ref={coachRef} onClick={onPress} disabled={disabled} style={{ ...dialogButton, ...look, fontWeight: 600, opacity: disabled ? 0.5 : 1, cursor: disabled ? 'default' : 'pointer' }}>
      {label}
    </PressableScale>
  );
}

export function ButtonRow({ children }: { children: ReactNode }) {
  return <div {...formActions} style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 12 }}>{children}</div>;
}

export interface ConfirmSpec {
  title: string;
  subtitle: string;
  confirm: string;
  tone: 'primary' | 'danger';
  /** Between the subtitle and the buttons (the deletion mode). */
  extra?: ReactNode;
  onConfirm: () => void;
}

/** A question with Cancel and one confirm button; the backdrop and Escape cancel. */
export function ConfirmDialog({ spec, cancel, onClose }: { spec: ConfirmSpec | null; cancel: string; onClose: () => void }) {
  return (
    <Dialog visible={spec !== null} onDismiss={onClose} label={spec?.title}>
      {spec ? (
        <div data-testid="confirm-dialog" style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
            <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0, overflowWrap: 'anywhere' }}>{spec.title}</h3>
            <p style={{ fontSize: 14, lineHeight: '20px', color: TextColor.secondary, margin: 0 }}>{spec.subtitle}</p>
          </div>
          {spec.extra}
          <ButtonRow>
            <GhostButton label={cancel} onPress={onClose} />
            <ConfirmButton
              label={spec.confirm}
              tone={spec.tone}
              onPress={() => {
                spec.onConfirm();
                onClose();
              }}
            />
          </ButtonRow>
        </div>
      ) : null}
    </Dialog>
  );
}

/** A row button with a leading symbol: the add and delete buttons under the milestones. */
export function IconTextButton({ icon, label, color, onPress, coach }: { icon: string; label: string; color: string; onPress: () => void; coach?: string }) {
  const [hover, setHover] = useState(false);
  const coachRef = useCoachTarget<HTMLButtonElement>(coach);
  return (
    <button
      ref={coachRef}
      type="button"
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, minHeight: 44, padding: '0 10px', marginLeft: -6, borderRadius: 10, display: 'inline-flex', alignItems: 'center', gap: 6, background: hover ? Surface.hover : 'transparent', color, fontSize: 15, lineHeight: '20px', fontWeight: 500 }}
    >
      <Icon name={icon} size={18} color={color} />
      {label}
    </button>
  );
}

/** A one-line entry box of the sheets. */
export const entryBox: CSSProperties = {
  minHeight: 44,
  boxSizing: 'border-box',
  width: '100%',
  borderRadius: 10,
  padding: '0 14px',
  background: Surface.card,
  border: `1px solid ${Border.hairline}`,
  fontFamily: 'inherit',
  fontSize: 15,
  lineHeight: '22px',
  color: TextColor.primary,
};

/** A progress bar labelled with its percent (success-coloured when done) and a detail. */
export function LabelledProgress({ percent, done, detail, large, detailColor }: { percent: number; done: boolean; detail?: ReactNode; large?: boolean; detailColor?: string }) {
  return (
    <ProgressBar
      percent={percent}
      done={done}
      label={<ProgressLabel size={large ? 'lg' : 'sm'} percent={percent} percentColor={done ? Functional.success : TextColor.primary} detailColor={detailColor} detail={detail} />}
    />
  );
}

/** Task rows with their own toggle in one card, split by hairlines. */
export function TaskRows({ tasks }: { tasks: readonly Task[] }) {
  return (
    <GroupCard>
      {tasks.map((task, i) => (
        <Fragment key={task.id}>
          {i > 0 ? <RowDivider /> : null}
          <TaskCard task={task} grouped />
        </Fragment>
      ))}
    </GroupCard>
  );
}
