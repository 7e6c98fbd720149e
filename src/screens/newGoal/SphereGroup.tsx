/** Primary sphere, extra spheres and difficulty. */
import { FieldLabel } from '../../components/controls/FieldLabel';
import { SegmentedPills } from '../../components/controls/Segmented';
import { Dot, SpherePicker, sphereColour } from '../../components/controls/SpherePicker';
import { PressableScale } from '../../components/motion';
import { Difficulty, Radius, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Difficulty as DifficultyId, Sphere } from '../../domain/types';
import { DIFFICULTIES, DIFFICULTY_LABELS } from '../../lib/constants';
import { Cell, Group } from './formParts';
import { NEW_GOAL_TEXTS } from './newGoal.texts';

export interface SphereGroupProps {
  spheres: readonly Sphere[];
  primary: string | null;
  extras: readonly string[];
  difficulty: DifficultyId;
  menuOpen: boolean;
  onMenuOpen: (open: boolean) => void;
  onPrimary: (id: string) => void;
  onToggleExtra: (id: string) => void;
  onDifficulty: (d: DifficultyId) => void;
}

export function SphereGroup({ spheres, primary, extras, difficulty, menuOpen, onMenuOpen, onPrimary, onToggleExtra, onDifficulty }: SphereGroupProps) {
  const locale = useLocale();
  const t = NEW_GOAL_TEXTS[locale];
  return (
    <Group raised={menuOpen}>
      <div data-sphere-field="">
        <SpherePicker label={t.sphere} spheres={spheres} selectedId={primary} onSelect={onPrimary} open={menuOpen} onOpenChange={onMenuOpen} placeholder={t.pickSphere} />
      </div>
      {spheres.length > 1 ? (
        <Cell>
          <FieldLabel label={t.extraSpheres} optional />
          <div role="group" aria-label={t.extraSpheres} style={{ display: 'flex', flexWrap: 'wrap', gap: 6, marginTop: 4 }}>
            {spheres
              .filter((s) => s.id !== primary)
              .map((s) => {
                const on = extras.includes(s.id);
                return (
                  <PressableScale
                    key={s.id}
                    scaleTo={0.95}
                    aria-pressed={on}
                    onClick={() => onToggleExtra(s.id)}
                    style={{ height: 30, padding: '0 10px', borderRadius: Radius.chip, display: 'flex', alignItems: 'center', gap: 6, background: on ? Surface.active : 'transparent' }}
                  >
                    <Dot colour={sphereColour(s.colorKey)} />
                    <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: on ? TextColor.primary : TextColor.secondary, whiteSpace: 'nowrap', maxWidth: 200, overflow: 'hidden', textOverflow: 'ellipsis' }}>{s.name}</span>
                  </PressableScale>
                );
              })}
          </div>
        </Cell>
      ) : null}
      <Cell>
        <FieldLabel label={t.difficulty} help="difficulty" />
        <SegmentedPills options={DIFFICULTIES.map((d) => ({ key: d, label: DIFFICULTY_LABELS[locale][d], color: Difficulty[d] }))} value={difficulty} onChange={onDifficulty} />
      </Cell>
    </Group>
  );
}
