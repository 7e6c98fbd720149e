import { useEffect, useId, useRef, useState, type ReactNode } from 'react';
import { motion } from 'motion/react';
import { Icon } from '../Icon';
import { DropdownLayer } from '../layers/DropdownLayer';
import { insideChipMenu, useOutsideClose } from '../layers/useOutsideClose';
import { plainButton } from '../motion';
import { FloatSurface, Surface, TextColor } from '../tokens';
import { useAccent } from '../useFrameSettings';

export const panelEnter = {
  initial: { opacity: 0, y: -4, scale: 0.98 },
  animate: { opacity: 1, y: 0, scale: 1 },
  transition: { duration: 0.12 },
} as const;

export interface PickerOption<T extends string> {
  id: T;
  label: string;
  leading?: ReactNode;
}

/** The option to show: the one matching the value, else the first. */
export function shownOption<T extends string>(options: readonly PickerOption<T>[], value: T): PickerOption<T> | undefined {
  return options.find((o) => o.id === value) ?? options[0];
}

export function OptionPicker<T extends string>({
  value,
  options,
  onChange,
  onOpenChange,
  label,
}: {
  value: T;
  options: readonly PickerOption<T>[];
  onChange: (id: T) => void;
  onOpenChange?: (open: boolean) => void;
  label?: string;
}) {
  const id = useId();
  const accent = useAccent();
  const [open, setOpen] = useState(false);
  const [hover, setHover] = useState<string | null>(null);
  const report = useRef(onOpenChange);
  report.current = onOpenChange;
  const first = useRef(true);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    report.current?.(open);
  }, [open]);
  useOutsideClose(open, (t) => insideChipMenu(t, id), () => setOpen(false));
  const shown = shownOption(options, value);

  return (
    <div data-chip-menu={id} style={{ position: 'relative', zIndex: open ? 40 : undefined, display: 'inline-flex' }}>
      <button
        type="button"
        aria-expanded={open}
        aria-haspopup="menu"
        aria-label={label}
        onClick={() => setOpen((o) => !o)}
        onPointerEnter={() => setHover('trigger')}
        onPointerLeave={() => setHover(null)}
        style={{
          ...plainButton,
          display: 'flex',
          alignItems: 'center',
          gap: 6,
          minHeight: 32,
          padding: '0 8px',
          marginRight: -8,
          borderRadius: 8,
          background: hover === 'trigger' ? Surface.hover : 'transparent',
        }}
      >
        {shown?.leading}
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>{shown?.label}</span>
        <Icon name="unfold_more" size={13} color={TextColor.dim} />
      </button>
      {open ? (
        <DropdownLayer>
          <motion.div
            role="menu"
            {...panelEnter}
            style={{ ...FloatSurface, position: 'absolute', top: 36, right: -8, minWidth: 180, padding: 4, zIndex: 50, transformOrigin: 'top right' }}
          >
            {options.map((o) => {
              const selected = o.id === value;
              return (
                <button
                  key={o.id}
                  type="button"
                  role="menuitemradio"
                  aria-checked={selected}
                  onClick={() => {
                    setOpen(false);
                    if (o.id !== value) onChange(o.id);
                  }}
                  onPointerEnter={() => setHover(o.id)}
                  onPointerLeave={() => setHover(null)}
                  style={{
                    ...plainButton,
                    width: '100%',
                    height: 36,
                    padding: '0 10px',
                    borderRadius: 8,
                    display: 'flex',
                    alignItems: 'center',
                    gap: 8,
                    background: hover === o.id ? Surface.hover : 'transparent',
                  }}
                >
                  {o.leading}
                  <span style={{ flex: 1, fontSize: 15, lineHeight: '20px', color: selected ? TextColor.primary : TextColor.secondary, fontWeight: selected ? 600 : 400 }}>{o.label}</span>
                  {selected ? <Icon name="check" size={13} color={accent.primary} /> : null}
                </button>
              );
            })}
          </motion.div>
        </DropdownLayer>
      ) : null}
    </div>
  );
}
