/** One sphere in the list: dot, name, description with its note, and the show/hide switch. */
import { useState } from 'react';
import type { Sphere as SphereRecord } from '../../domain/types';
import { sphereColour } from '../../components/controls/SpherePicker';
import { Toggle } from '../../components/controls/Toggle';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { hasToggle, sphereNote } from './sphereRules';
import { SPHERES_TEXTS } from './spheres.texts';

export function SphereRow({ sphere, spheres, onEdit, onShown }: { sphere: SphereRecord; spheres: readonly SphereRecord[]; onEdit: () => void; onShown: (shown: boolean) => void }) {
  const t = SPHERES_TEXTS[useLocale()];
  const [hover, setHover] = useState(false);
  const note = sphereNote(sphere, spheres);
  const noteText = note === 'hidden' ? t.hiddenNote : note === 'rest' ? t.restNote : note === 'last' ? t.lastNote : null;
  const description = typeof sphere.description === 'string' ? sphere.description.trim() : '';
  const name = typeof sphere.name === 'string' ? sphere.name : '';
  return (
    <div
      data-sphere-row={sphere.id}
      onClick={onEdit}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ minHeight: 44, padding: '10px 16px', boxSizing: 'border-box', display: 'flex', alignItems: 'center', gap: 12, cursor: 'pointer', background: hover ? Surface.hover : 'transparent' }}
    >
      <span style={{ width: 12, height: 12, borderRadius: 6, background: sphereColour(sphere.colorKey), flexShrink: 0 }} />
      <button type="button" onClick={(e) => (e.stopPropagation(), onEdit())} style={{ ...plainButton, flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 2, textAlign: 'left' }}>
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, overflowWrap: 'anywhere' }}>{name}</span>
        {description || noteText ? (
          <span data-sphere-note={note ?? undefined} style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, whiteSpace: 'pre-line', overflowWrap: 'anywhere' }}>
            {[description, noteText].filter(Boolean).join('\n')}
          </span>
        ) : null}
      </button>
      {hasToggle(sphere, spheres) ? (
        <span onClick={(e) => e.stopPropagation()} style={{ display: 'flex' }}>
          <Toggle value={!sphere.isArchived} onValueChange={onShown} label={name} />
        </span>
      ) : null}
      <Icon name="chevron_right" size={14} color={TextColor.dim} />
    </div>
  );
}
