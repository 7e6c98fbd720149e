import { useState } from 'react';
import { plainButton } from '../motion';
import { ControlFill, Shadow, Surface, TextColor } from '../tokens';
import { useAccent } from '../useFrameSettings';

export interface SegmentItem<T extends string> {
  id: T;
  label: string;
  a11y?: string;
}

export function Segmented<T extends string>({ items, value, onChange }: { items: readonly SegmentItem<T>[]; value: T; onChange: (id: T) => void }) {
  const [hover, setHover] = useState<T | null>(null);
  return (
    <div role="tablist" style={{ display: 'inline-flex', gap: 2, padding: 2, borderRadius: 10, ...ControlFill, alignSelf: 'flex-start' }}>
      {items.map((item) => {
        const selected = item.id === value;
        return (
          <button
            key={item.id}
            type="button"
            role="tab"
            aria-selected={selected}
            aria-label={item.a11y}
            data-hit="44y"
            onClick={() => onChange(item.id)}
            onPointerEnter={() => setHover(item.id)}
            onPointerLeave={() => setHover(null)}
            style={{
              ...plainButton,
              height: 28,
              padding: '0 12px',
              borderRadius: 8,
              fontSize: 13,
              lineHeight: '18px',
              fontWeight: selected ? 600 : 500,
              color: selected ? TextColor.primary : TextColor.secondary,
              background: selected ? Surface.active : hover === item.id ? Surface.hover : 'transparent',
              boxShadow: selected ? Shadow.thumb : 'none',
            }}
          >
            {item.label}
          </button>
        );
      })}
    </div>
  );
}

export interface PillOption<K> {
  key: K;
  label: string;
  color?: string;
}

export function SegmentedPills<K extends string | boolean | number>({ options, value, onChange }: { options: readonly PillOption<K>[]; value: K; onChange: (key: K) => void }) {
  const accent = useAccent();
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: 4 }}>
      {options.map((o) => {
        const selected = o.key === value;
        const colour = o.color ?? accent.primary;
        return (
          <button
            key={String(o.key)}
            type="button"
            aria-pressed={selected}
            data-hit="44y"
            onClick={() => onChange(o.key)}
            style={{
              ...plainButton,
              height: 30,
              padding: '0 8px',
              borderRadius: 8,
              fontSize: 13,
              lineHeight: '18px',
              fontWeight: selected ? 600 : 500,
              color: selected ? colour : TextColor.secondary,
              background: selected ? (o.color ? `color-mix(in srgb, ${o.color} 14%, transparent)` : accent.tint) : 'transparent',
            }}
          >
            {o.label}
          </button>
        );
      })}
    </div>
  );
}
