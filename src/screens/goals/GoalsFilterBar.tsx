/** Sphere chips and the Active / Completed switch. */
import { FilterRow } from '../../components/controls/indicators';
import { Segmented } from '../../components/controls/Segmented';
import { Dot, sphereColour } from '../../components/controls/SpherePicker';
import { PressableScale } from '../../components/motion';
import { ControlFill, Radius, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useAppStore } from '../../store/appStore';
import { ALL_SPHERES, type SphereFilter, type StatusView } from './goalLists';
import { GOALS_TEXTS } from './goals.texts';

function Chip({ label, dot, chosen, onPress }: { label: string; dot?: string; chosen: boolean; onPress: () => void }) {
  const accent = useAccent();
  return (
    <PressableScale
      scaleTo={0.95}
      aria-pressed={chosen}
      onClick={onPress}
      style={{
        ...ControlFill,
        ...(chosen ? { background: accent.tint } : null),
        height: 32,
        padding: '0 12px',
        borderRadius: Radius.chip,
        boxSizing: 'border-box',
        display: 'flex',
        alignItems: 'center',
        gap: 6,
      }}
    >
      {dot ? <Dot colour={dot} /> : null}
      <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: chosen ? accent.primary : TextColor.secondary, whiteSpace: 'nowrap', maxWidth: 220, overflow: 'hidden', textOverflow: 'ellipsis' }}>{label}</span>
    </PressableScale>
  );
}

export function GoalsFilterBar({ filter, onFilter, view, onView }: { filter: SphereFilter; onFilter: (f: SphereFilter) => void; view: StatusView; onView: (v: StatusView) => void }) {
  const locale = useLocale();
  const t = GOALS_TEXTS[locale];
  const spheres = useAppStore((s) => s.spheres);
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12 }}>
      <FilterRow>
        <Chip label={t.all} chosen={filter === ALL_SPHERES} onPress={() => onFilter(ALL_SPHERES)} />
        {spheres
          .filter((s) => !s.isArchived)
          .map((s) => (
            <Chip key={s.id} label={s.name} dot={sphereColour(s.colorKey)} chosen={filter === s.id} onPress={() => onFilter(s.id)} />
          ))}
      </FilterRow>
      <Segmented
        items={[
          { id: 'active', label: t.active },
          { id: 'completed', label: t.completed },
        ]}
        value={view}
        onChange={onView}
      />
    </div>
  );
}
