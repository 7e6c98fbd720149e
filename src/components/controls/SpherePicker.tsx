import { useRef, useState } from 'react';
import { motion } from 'motion/react';
import type { Sphere as SphereRecord } from '../../domain/types';
import { Icon } from '../Icon';
import { DropdownLayer } from '../layers/DropdownLayer';
import { useOutsideClose } from '../layers/useOutsideClose';
import { PressableScale, plainButton } from '../motion';
import { Border, Shadow, Sphere, Surface, TextColor } from '../tokens';
import { useAccent } from '../useFrameSettings';
import { FieldLabel } from './FieldLabel';
import { panelEnter } from './OptionPicker';

export const sphereColour = (colorKey: string) => (Sphere as Record<string, string>)[colorKey] ?? Sphere.rest;

export function Dot({ colour }: { colour: string }) {
  return <span style={{ width: 8, height: 8, borderRadius: 4, background: colour, flexShrink: 0, display: 'inline-block' }} />;
}

export interface SpherePickerProps {
  label: string;
  spheres: readonly Pick<SphereRecord, 'id' | 'name' | 'colorKey'>[];
  selectedId: string | null;
  onSelect: (id: string) => void;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Shown in place of the name while no sphere is chosen. */
  placeholder?: string;
}

export function SpherePicker({ label, spheres, selectedId, onSelect, open, onOpenChange, placeholder }: SpherePickerProps) {
  const accent = useAccent();
  const root = useRef<HTMLDivElement>(null);
  const [hover, setHover] = useState<string | null>(null);
  const selected = spheres.find((s) => s.id === selectedId);
  useOutsideClose(open, (t) => root.current?.contains(t) ?? false, () => onOpenChange(false));
  return (
    <div ref={root} style={{ position: 'relative', zIndex: open ? 40 : undefined }}>
      <PressableScale
        aria-expanded={open}
        onClick={() => onOpenChange(!open)}
        style={{ width: '100%', display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12, minHeight: 44, padding: '6px 14px', boxSizing: 'border-box' }}
      >
        <FieldLabel label={label} required />
        <span style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          {selected ? <Dot colour={sphereColour(selected.colorKey)} /> : null}
          <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary, whiteSpace: 'nowrap', maxWidth: 280, overflow: 'hidden', textOverflow: 'ellipsis' }}>{selected ? selected.name : placeholder}</span>
          <Icon name="unfold_more" size={12} color={TextColor.dim} />
        </span>
      </PressableScale>
      {open ? (
        <DropdownLayer>
          <motion.div
            role="listbox"
            {...panelEnter}
            style={{
              position: 'absolute',
              top: 46,
              left: 8,
              right: 8,
              background: Surface.elevated,
              border: `1px solid ${Border.hover}`,
              borderRadius: 10,
              boxShadow: Shadow.float,
              overflow: 'hidden',
              zIndex: 50,
            }}
          >
            <div style={{ maxHeight: 264, overflowY: 'auto', padding: 4 }}>
              {spheres.map((s) => {
                const isSelected = s.id === selectedId;
                return (
                  <button
                    key={s.id}
                    type="button"
                    role="option"
                    aria-selected={isSelected}
                    onClick={() => {
                      onOpenChange(false);
                      onSelect(s.id);
                    }}
                    onPointerEnter={() => setHover(s.id)}
                    onPointerLeave={() => setHover(null)}
                    style={{ ...plainButton, width: '100%', minHeight: 36, padding: '0 10px', borderRadius: 8, display: 'flex', alignItems: 'center', gap: 8, background: hover === s.id ? Surface.hover : 'transparent' }}
                  >
                    <Dot colour={sphereColour(s.colorKey)} />
                    <span style={{ flex: 1, fontSize: 15, lineHeight: '20px', color: isSelected ? TextColor.primary : TextColor.secondary }}>{s.name}</span>
                    {isSelected ? <Icon name="check" size={13} color={accent.primary} /> : null}
                  </button>
                );
              })}
            </div>
          </motion.div>
        </DropdownLayer>
      ) : null}
    </div>
  );
}
