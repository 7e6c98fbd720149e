/** Sphere, difficulty, priority, dates, slot, estimate, XP, type and repeat, each saved as it changes. */
import { useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Dot, sphereColour } from '../../components/controls/SpherePicker';
import { XPInline } from '../../components/controls/indicators';
import { DateField } from '../../components/dateField/DateField';
import { Border, Difficulty, Fonts, Functional, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { DIFFICULTIES, type Task, type TaskPriority } from '../../domain/types';
import { DIFFICULTY_LABELS, parseEstimate } from '../../lib/constants';
import { formatDayKeyAbbr } from '../../lib/dateText';
import { formatTime } from '../../lib/timeOfDay';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { describeRecurrence } from '../../rules/taskRecurrence';
import { useAppStore } from '../../store/appStore';
import { CoachView } from '../../tour/coachTarget';
import { FIELD_CLASS } from '../taskForm/formParts';
import { parseXp, typedTimeOf } from '../taskForm/taskFormModel';
import { PRIORITY_LABELS } from '../tasks/tasks.texts';
import { PropertyMenu, PropertyRow } from './PropertyMenu';
import { TASK_DETAIL_TEXTS } from './taskDetail.texts';
import { datesAfterEdit, slotOf, type Relations } from './taskDetailModel';

type MenuKey = 'sphere' | 'difficulty' | 'priority' | null;
const PRIORITIES: readonly TaskPriority[] = ['low', 'normal', 'high'];

function Rows({ children }: { children: ReactNode[] }) {
  const rows = children.filter(Boolean);
  return (
    <>
      {rows.map((row, i) => (
        <div key={i}>
          {i > 0 ? <div aria-hidden style={{ height: 1, marginLeft: 16, background: Border.hairline }} /> : null}
          {row}
        </div>
      ))}
    </>
  );
}

export function PropertiesCard({ task, relations, onLayer }: { task: Task; relations: Relations; onLayer: (open: boolean) => void }) {
  const locale = useLocale();
  const t = TASK_DETAIL_TEXTS[locale];
  const navigate = useNavigate();
  const clock = useDevicePrefs((s) => s.timeFormat);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const spheres = useAppStore((s) => s.spheres);
  const updateTask = useAppStore((s) => s.updateTask);
  const [menu, setMenuState] = useState<MenuKey>(null);
  const [picker, setPickerState] = useState<'deadline' | 'start' | null>(null);
  const setMenu = (m: MenuKey) => {
    setMenuState(m);
    onLayer(m !== null || picker !== null);
  };
  const setPicker = (which: 'deadline' | 'start', open: boolean) => {
    const next = open ? which : picker === which ? null : picker;
    setPickerState(next);
    onLayer(menu !== null || next !== null);
  };
  const save = (patch: Partial<Task>) => updateTask(task.id, patch);

  const { ownSphere, goalSphere } = relations;
  const shownSphere = ownSphere ?? goalSphere;
  const sphereValue = ownSphere ? ownSphere.name : goalSphere ? t.fromGoal(goalSphere.name) : t.noSphere;
  const firstSphereOption = goalSphere ? t.fromGoal(goalSphere.name) : t.noSphere;
  const difficultyLabel = (DIFFICULTY_LABELS[locale] as Record<string, string | undefined>)[task.difficulty];
  const priority: TaskPriority = PRIORITIES.includes(task.priority as TaskPriority) ? (task.priority as TaskPriority) : 'normal';
  const slot = slotOf(task, dayStartHour);
  const xp = Number.isFinite(task.xp) ? task.xp : 0;
  const estimate = typeof task.estimatedMinutes === 'number' && task.estimatedMinutes > 0 ? String(task.estimatedMinutes) : '';
  const editDate = (field: 'deadline' | 'scheduledStart') => (text: string) => save(datesAfterEdit(task, field, text, dayStartHour));

  return (
    <Rows>
      <PropertyMenu
        menuKey="sphere"
        label={t.sphereLabel}
        value={
          <>
            <Dot colour={shownSphere ? sphereColour(shownSphere.colorKey) : Border.hover} />
            <span style={{ color: ownSphere ? TextColor.secondary : goalSphere ? TextColor.muted : TextColor.secondary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{sphereValue}</span>
          </>
        }
        options={[{ id: '', label: firstSphereOption }, ...spheres.filter((s) => !s.isArchived).map((s) => ({ id: s.id, label: s.name, dot: sphereColour(s.colorKey) }))]}
        chosen={ownSphere ? ownSphere.id : ''}
        open={menu === 'sphere'}
        onOpen={(o) => setMenu(o ? 'sphere' : null)}
        onChoose={(id) => save({ sphereId: id || null })}
      />
      <PropertyMenu
        menuKey="difficulty"
        label={t.difficultyLabel}
        value={<span style={{ color: difficultyLabel ? Difficulty[task.difficulty] : TextColor.muted }}>{difficultyLabel ?? '—'}</span>}
        options={DIFFICULTIES.map((d) => ({ id: d, label: DIFFICULTY_LABELS[locale][d], dot: Difficulty[d] }))}
        chosen={task.difficulty}
        open={menu === 'difficulty'}
        onOpen={(o) => setMenu(o ? 'difficulty' : null)}
        // The XP stays as it is: only the form's XP follows the difficulty.
        onChoose={(d) => save({ difficulty: d as Task['difficulty'] })}
      />
      <PropertyMenu
        menuKey="priority"
        label={t.priorityLabel}
        value={PRIORITY_LABELS[locale][priority]}
        options={PRIORITIES.map((p) => ({ id: p, label: PRIORITY_LABELS[locale][p] }))}
        chosen={priority}
        open={menu === 'priority'}
        onOpen={(o) => setMenu(o ? 'priority' : null)}
        onChoose={(p) => save({ priority: p as TaskPriority })}
      />
      <CoachView target="taskDetail.deadline" data-testid="deadline-row" style={{ position: 'relative', zIndex: picker === 'deadline' ? 40 : undefined }}>
        <PropertyRow label={t.deadline}>
          <DateField compact includeTime value={typedTimeOf(task.deadline)} onChangeText={editDate('deadline')} onOpenChange={(o) => setPicker('deadline', o)} />
        </PropertyRow>
      </CoachView>
      {task.status === 'open' ? (
        <div data-testid="start-row" style={{ position: 'relative', zIndex: picker === 'start' ? 40 : undefined }}>
          <PropertyRow label={t.startLabel}>
            <DateField compact includeTime value={typedTimeOf(task.scheduledStart)} onChangeText={editDate('scheduledStart')} onOpenChange={(o) => setPicker('start', o)} />
          </PropertyRow>
        </div>
      ) : null}
      {slot ? (
        <PropertyRow label={t.scheduledLabel} testId="scheduled-row" onPress={() => navigate(`/schedule?day=${slot.dayKey}`)}>
          {`${formatDayKeyAbbr(slot.dayKey, locale)} ${formatTime(slot.start, clock)}-${formatTime(slot.end, clock)}`}
        </PropertyRow>
      ) : null}
      <PropertyRow label={t.estimateLabel}>
        <input
          type="text"
          inputMode="numeric"
          aria-label={t.estimateLabel}
          placeholder={t.estimatePlaceholder}
          value={estimate}
          onChange={(e) => save({ estimatedMinutes: parseEstimate(e.target.value) ?? null })}
          className={FIELD_CLASS}
          style={{ width: 80, textAlign: 'right', fontSize: 15, lineHeight: '20px', color: TextColor.primary, border: 'none', background: 'transparent', padding: 0, fontFamily: 'inherit' }}
        />
      </PropertyRow>
      <PropertyRow label={t.xp}>
        <XPInline xp={xp}>
          <input
            type="text"
            inputMode="numeric"
            aria-label={t.xp}
            value={String(xp)}
            size={Math.max(1, String(xp).length)}
            onChange={(e) => save({ xp: parseXp(e.target.value) })}
            className={FIELD_CLASS}
            style={{ width: `${Math.max(1, String(xp).length)}ch`, fontFamily: Fonts.mono, fontSize: 13, lineHeight: '18px', fontWeight: 600, color: xp > 0 ? Functional.xpGold : TextColor.muted, border: 'none', background: 'transparent', padding: 0 }}
          />
        </XPInline>
      </PropertyRow>
      {task.kind === 'recurring' || task.kind === 'streak' ? <PropertyRow label={t.kindLabel}>{task.kind === 'recurring' ? t.recurring : t.streak}</PropertyRow> : null}
      {task.kind === 'recurring' && task.recurrenceRule ? (
        <div style={{ display: 'flex', justifyContent: 'space-between', gap: 12, padding: '8px 16px', minHeight: 44, boxSizing: 'border-box', alignItems: 'center' }}>
          <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary }}>{t.repeatLabel}</span>
          <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary, textAlign: 'right' }}>{describeRecurrence(task.recurrenceRule, locale)}</span>
        </div>
      ) : null}
    </Rows>
  );
}
