/** The side panel: load of the visible days, tasks waiting for a slot, the day's deadlines and the day templates. */
import { useState, type CSSProperties, type MouseEvent, type ReactNode } from 'react';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { ProgressBar } from '../../components/controls/indicators';
import { SectionHeader } from '../../components/settingsRows';
import { Border, Fonts, Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Routine, Task } from '../../domain/types';
import { formatTime } from '../../lib/timeOfDay';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { formatXpAmount } from '../../rules/ledger';
import type { LoadSummary } from './derive';
import { PANEL_TEXTS } from './panel.texts';
import { onePress } from '../../components/onePress';

export interface SchedulePanelProps {
  load: LoadSummary | null;
  unscheduled: readonly Task[];
  placingTaskId: string | null;
  restPlacing: boolean;
  onPickTask: (id: string) => void;
  onPickRest: () => void;
  deadlines: readonly Task[];
  deadlinesDate: string;
  routines: readonly Routine[];
  onApplyRoutine: (id: string) => void;
  onDeleteRoutine: (id: string) => void;
  onNewRoutine: () => void;
}

const twoLines: CSSProperties = { display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' };

export function SchedulePanel(p: SchedulePanelProps) {
  const locale = useLocale();
  const accent = useAccent();
  const clock = useDevicePrefs((s) => s.timeFormat);
  const t = PANEL_TEXTS[locale];
  return (
    <div data-testid="schedule-panel" style={{ display: 'flex', flexDirection: 'column', gap: 20 }}>
      {p.load ? <LoadBar weight={p.load.weight} norm={p.load.norm} pct={p.load.percent} over={p.load.over} /> : null}
      <section style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
        <SectionHeader title={t.unscheduled} count={p.unscheduled.length} />
        <Group>
          {p.unscheduled.length === 0 ? <div style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, padding: 12 }}>{t.noTasks}</div> : null}
          {p.unscheduled.map((task) => {
            const placing = task.id === p.placingTaskId;
            const minutes = Number(task.estimatedMinutes) > 0 ? Number(task.estimatedMinutes) : 60;
            return (
              <Row
                key={task.id}
                active={placing}
                onPress={() => p.onPickTask(task.id)}
                drag={{ 'data-drag-task-id': task.id, 'data-drag-minutes': String(minutes), 'data-drag-title': task.title || '' }}
              >
                <div style={{ display: 'flex', gap: 8, alignItems: 'flex-start' }}>
                  <span style={{ flex: 1, minWidth: 0, fontSize: 15, lineHeight: '20px', color: TextColor.primary, ...twoLines }}>{task.title || '—'}</span>
                  <span style={{ fontSize: 13, lineHeight: '20px', fontWeight: 500, color: Functional.xpGold, whiteSpace: 'nowrap' }}>{formatXpAmount(Number(task.xp) || 0)}</span>
                </div>
                {placing ? <div style={{ fontSize: 13, lineHeight: '18px', color: accent.primary }}>{t.pickHour}</div> : null}
              </Row>
            );
          })}
          <Row active={p.restPlacing} onPress={p.onPickRest}>
            <div style={{ display: 'flex', alignItems: 'center', gap: 8, color: accent.primary }}>
              <Icon name="bedtime" size={16} color={accent.primary} />
              <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 500 }}>{t.restBlock}</span>
            </div>
            {p.restPlacing ? <div style={{ fontSize: 13, lineHeight: '18px', color: accent.primary }}>{t.pickHour}</div> : null}
          </Row>
        </Group>
      </section>
      {p.deadlines.length > 0 ? (
        <section style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          <div style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, padding: 4 }}>{p.deadlinesDate ? t.deadlinesFor(p.deadlinesDate) : t.todaysDeadlines}</div>
          <Group>
            {p.deadlines.map((task) => (
              <div key={task.id} style={{ minHeight: 44, boxSizing: 'border-box', padding: '10px 12px', fontSize: 15, lineHeight: '20px', color: TextColor.primary, ...twoLines }}>
                {t.by(safeTime(task.deadline, clock), task.title || '—')}
              </div>
            ))}
          </Group>
        </section>
      ) : null}
      <section style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
        <SectionHeader title={t.templates} />
        <Group>
          {p.routines.length === 0 ? <div style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, padding: 12 }}>{t.noTemplates}</div> : null}
          {p.routines.map((r) => (
            <div key={r.id} style={{ display: 'flex', alignItems: 'center' }}>
              <Row onPress={onePress(() => p.onApplyRoutine(r.id))} flex>
                <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
                  <span style={{ flex: 1, minWidth: 0, fontSize: 15, lineHeight: '20px', color: TextColor.primary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{r.title}</span>
                  <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: accent.primary }}>{t.apply}</span>
                </div>
              </Row>
              <button
                type="button"
                aria-label={t.deleteTemplate(r.title)}
                title={t.deleteTemplate(r.title)}
                onClick={() => p.onDeleteRoutine(r.id)}
                style={{ ...plainButton, width: 28, height: 28, marginRight: 8, display: 'flex', alignItems: 'center', justifyContent: 'center', position: 'relative' }}
              >
                <span style={{ position: 'absolute', inset: -8 }} />
                <Icon name="close" size={12} color={TextColor.dim} />
              </button>
            </div>
          ))}
          <Row onPress={p.onNewRoutine}>
            <div style={{ display: 'flex', alignItems: 'center', gap: 8, color: accent.primary }}>
              <Icon name="add" size={16} color={accent.primary} />
              <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 500 }}>{t.newTemplate}</span>
            </div>
          </Row>
        </Group>
      </section>
    </div>
  );
}

function safeTime(deadline: string | null | undefined, clock: '12h' | '24h'): string {
  return deadline && !Number.isNaN(Date.parse(deadline)) ? formatTime(deadline, clock) : '—';
}

export function LoadBar({ weight, norm, pct, over }: { weight: number; norm: number; pct: number; over: boolean }) {
  const t = PANEL_TEXTS[useLocale()];
  return (
    <div data-testid="load-bar" style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
      <span style={{ fontFamily: Fonts.mono, fontSize: 13, lineHeight: '18px', fontWeight: 500, color: TextColor.primary }}>{t.load(weight, norm)}</span>
      <ProgressBar percent={pct} color={over ? Functional.danger : undefined} />
      {over ? <span style={{ fontSize: 12, lineHeight: '16px', color: Functional.danger }}>{t.over}</span> : null}
    </div>
  );
}

function Group({ children }: { children: ReactNode }) {
  const rows = (Array.isArray(children) ? children.flat() : [children]).filter(Boolean);
  return (
    <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
      {rows.map((row, i) => (
        <div key={i} style={i > 0 ? { borderTop: `1px solid ${Border.hairline}`, marginLeft: 12 } : undefined}>
          <div style={i > 0 ? { marginLeft: -12 } : undefined}>{row}</div>
        </div>
      ))}
    </div>
  );
}

function Row({ active, onPress, drag, flex, children }: { active?: boolean; onPress: (e: MouseEvent<HTMLButtonElement>) => void; drag?: Record<string, string>; flex?: boolean; children: ReactNode }) {
  const accent = useAccent();
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      {...drag}
      style={{
        ...plainButton,
        display: 'flex',
        flexDirection: 'column',
        gap: 2,
        width: flex ? undefined : '100%',
        flex: flex ? 1 : undefined,
        minWidth: 0,
        minHeight: 44,
        boxSizing: 'border-box',
        padding: '10px 12px',
        textAlign: 'left',
        justifyContent: 'center',
        userSelect: 'none',
        background: active ? accent.tint : hover ? Surface.hover : 'transparent',
      }}
    >
      {children}
    </button>
  );
}
