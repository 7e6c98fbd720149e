/** The four filter pills with their menus, and the All / Open / Done switch. */
import { useState } from 'react';
import type { Difficulty as DifficultyId, TaskPriority } from '../../domain/types';
import { FilterRow } from '../../components/controls/indicators';
import { Segmented } from '../../components/controls/Segmented';
import { Dot, sphereColour } from '../../components/controls/SpherePicker';
import { Icon } from '../../components/Icon';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { useOutsideClose } from '../../components/layers/useOutsideClose';
import { PressableScale, RevealView, plainButton } from '../../components/motion';
import { ControlFill, Difficulty, Duration, FloatSurface, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { DIFFICULTIES, DIFFICULTY_LABELS } from '../../lib/constants';
import { useAppStore } from '../../store/appStore';
import { PRIORITY_LABELS, TASKS_SCREEN_TEXTS } from './tasks.texts';
import type { FilterKey, StatusView, TaskFilters } from './taskFilters';

const PRIORITIES: readonly TaskPriority[] = ['low', 'normal', 'high'];

interface MenuItem {
  value: string | null;
  label: string;
  dot?: string;
}

function Menu({ items, chosen, onChoose }: { items: readonly MenuItem[]; chosen: string | null; onChoose: (value: string | null) => void }) {
  const [hover, setHover] = useState<number | null>(null);
  return (
    <DropdownLayer>
      <RevealView
        role="menu"
        fromY={-4}
        fromScale={0.98}
        duration={Duration.fast}
        style={{ ...FloatSurface, position: 'absolute', top: 38, left: 0, zIndex: 50, minWidth: 200, maxWidth: 280, padding: 4, boxSizing: 'border-box', maxHeight: 360, overflowY: 'auto' }}
      >
        {items.map((item, i) => {
          const selected = item.value === chosen;
          return (
            <button
              key={item.value ?? ''}
              type="button"
              role="menuitemradio"
              aria-checked={selected}
              onClick={() => onChoose(item.value)}
              onPointerEnter={() => setHover(i)}
              onPointerLeave={() => setHover(null)}
              style={{
                ...plainButton,
                width: '100%',
                height: 32,
                padding: '0 12px',
                borderRadius: 8,
                display: 'flex',
                alignItems: 'center',
                gap: 8,
                boxSizing: 'border-box',
                background: hover === i ? Surface.hover : 'transparent',
              }}
            >
              {item.dot ? <Dot colour={item.dot} /> : null}
              <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: selected ? 600 : 500, color: selected ? TextColor.primary : TextColor.secondary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>
                {item.label}
              </span>
            </button>
          );
        })}
      </RevealView>
    </DropdownLayer>
  );
}

function FilterPill({ name, value, dot, open, onPress, items, chosen, onChoose }: { name: string; value: string | null; dot?: string; open: boolean; onPress: () => void; items: readonly MenuItem[]; chosen: string | null; onChoose: (value: string | null) => void }) {
  const accent = useAccent();
  const set = value !== null;
  return (
    <div data-filter-pill="" style={{ position: 'relative', zIndex: open ? 60 : undefined }}>
      <PressableScale
        scaleTo={0.97}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={onPress}
        style={{
          ...ControlFill,
          height: 32,
          padding: '0 12px',
          borderRadius: Radius.chip,
          boxSizing: 'border-box',
          display: 'flex',
          alignItems: 'center',
          gap: 6,
          background: set ? accent.tint : open ? Surface.active : ControlFill.background,
        }}
      >
        {set && dot ? <Dot colour={dot} /> : null}
        <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: set ? accent.primary : TextColor.secondary, whiteSpace: 'nowrap', maxWidth: 220, overflow: 'hidden', textOverflow: 'ellipsis' }}>
          {value ?? name}
        </span>
        <Icon name="expand_more" size={12} color={set ? accent.primary : TextColor.secondary} />
      </PressableScale>
      {open ? <Menu items={items} chosen={chosen} onChoose={onChoose} /> : null}
    </div>
  );
}

export interface FilterBarProps {
  filters: TaskFilters;
  onFilters: (f: TaskFilters) => void;
  view: StatusView;
  onView: (v: StatusView) => void;
}

export function FilterBar({ filters, onFilters, view, onView }: FilterBarProps) {
  const locale = useLocale();
  const texts = TASKS_SCREEN_TEXTS[locale];
  const spheres = useAppStore((s) => s.spheres);
  const goals = useAppStore((s) => s.goals);
  const [menu, setMenu] = useState<FilterKey | null>(null);
  useOutsideClose(menu !== null, (el) => el.closest('[data-filter-pill]') !== null, () => setMenu(null));

  const sphere = spheres.find((s) => s.id === filters.sphere);
  const goal = goals.find((g) => g.id === filters.goal);
  const difficultyLabels = DIFFICULTY_LABELS[locale];
  const priorityLabels = PRIORITY_LABELS[locale];

  const pill = (key: FilterKey, name: string, value: string | null, items: MenuItem[], dot?: string) => (
    <FilterPill
      name={name}
      value={value}
      dot={dot}
      open={menu === key}
      onPress={() => setMenu(menu === key ? null : key)}
      items={items}
      chosen={filters[key]}
      onChoose={(v) => {
        onFilters({ ...filters, [key]: v });
        setMenu(null);
      }}
    />
  );

  return (
    <div data-testid="filter-bar" style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12, position: 'relative', zIndex: menu ? 30 : undefined }}>
      <FilterRow>
        {pill(
          'sphere',
          texts.sphere,
          // A chosen sphere that no longer exists shows the filter's name and still filters.
          sphere ? sphere.name : null,
          [{ value: null, label: texts.allSpheres }, ...spheres.filter((s) => !s.isArchived).map((s) => ({ value: s.id, label: s.name, dot: sphereColour(s.colorKey) }))],
          sphere ? sphereColour(sphere.colorKey) : undefined,
        )}
        {pill('goal', texts.goal, goal ? goal.title : null, [{ value: null, label: texts.allGoals }, ...goals.filter((g) => g.status === 'active').map((g) => ({ value: g.id, label: g.title }))])}
        {pill(
          'difficulty',
          texts.difficulty,
          filters.difficulty ? (difficultyLabels[filters.difficulty] ?? null) : null,
          [{ value: null, label: texts.anyDifficulty }, ...DIFFICULTIES.map((d: DifficultyId) => ({ value: d, label: difficultyLabels[d], dot: Difficulty[d] }))],
          filters.difficulty ? Difficulty[filters.difficulty] : undefined,
        )}
        {pill('priority', texts.priority, filters.priority ? priorityLabels[filters.priority] : null, [{ value: null, label: texts.anyPriority }, ...PRIORITIES.map((p) => ({ value: p, label: priorityLabels[p] }))])}
      </FilterRow>
      <Segmented
        items={[
          { id: 'all', label: texts.all },
          { id: 'open', label: texts.open },
          { id: 'done', label: texts.done },
        ]}
        value={view}
        onChange={onView}
      />
    </div>
  );
}
