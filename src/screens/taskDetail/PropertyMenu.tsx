/** A property row that opens a menu of values under it; choosing saves at once. */
import { useState, type CSSProperties, type ReactNode } from 'react';
import { Icon } from '../../components/Icon';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { insideChipMenu, useOutsideClose } from '../../components/layers/useOutsideClose';
import { RevealView, plainButton } from '../../components/motion';
import { FloatSurface, Surface, TextColor } from '../../components/tokens';
import { MenuOptionButton } from '../taskForm/formParts';

export interface MenuOption {
  id: string;
  label: string;
  dot?: string;
}

/** A full-width pressable row that takes the hover surface under the pointer. */
export function HoverRow({ onPress, children, testId, style }: { onPress: () => void; children: ReactNode; testId?: string; style?: CSSProperties }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      data-testid={testId}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, width: '100%', display: 'flex', alignItems: 'center', gap: 8, boxSizing: 'border-box', ...style, background: hover ? Surface.hover : 'transparent' }}
    >
      {children}
    </button>
  );
}

export function PropertyRow({ label, children, onPress, testId }: { label: string; children?: ReactNode; onPress?: () => void; testId?: string }) {
  const body = (
    <>
      <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis', flexShrink: 0, maxWidth: '55%' }}>{label}</span>
      <span style={{ display: 'flex', alignItems: 'center', justifyContent: 'flex-end', gap: 6, minWidth: 0, fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>{children}</span>
    </>
  );
  const style = { display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12, minHeight: 44, padding: '0 16px', boxSizing: 'border-box' as const, width: '100%' };
  return onPress ? (
    <HoverRow onPress={onPress} testId={testId} style={style}>
      {body}
    </HoverRow>
  ) : (
    <div data-testid={testId} style={style}>
      {body}
    </div>
  );
}

export function PropertyMenu({
  menuKey,
  label,
  value,
  options,
  chosen,
  open,
  onOpen,
  onChoose,
}: {
  menuKey: string;
  label: string;
  value: ReactNode;
  options: readonly MenuOption[];
  chosen: string;
  open: boolean;
  onOpen: (open: boolean) => void;
  onChoose: (id: string) => void;
}) {
  const [hover, setHover] = useState(false);
  useOutsideClose(open, (t) => insideChipMenu(t, menuKey), () => onOpen(false));
  return (
    <div data-chip-menu={menuKey} style={{ position: 'relative', zIndex: open ? 40 : undefined }}>
      <button
        type="button"
        aria-expanded={open}
        aria-haspopup="menu"
        aria-label={label}
        onClick={() => onOpen(!open)}
        onPointerEnter={() => setHover(true)}
        onPointerLeave={() => setHover(false)}
        style={{ ...plainButton, width: '100%', opacity: hover ? 0.82 : 1, display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12, minHeight: 44, padding: '0 16px', boxSizing: 'border-box' }}
      >
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, whiteSpace: 'nowrap' }}>{label}</span>
        <span style={{ display: 'flex', alignItems: 'center', gap: 6, minWidth: 0, fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>
          {value}
          <Icon name="unfold_more" size={13} color={TextColor.dim} />
        </span>
      </button>
      {open ? (
        <DropdownLayer>
          <RevealView fromY={-4} fromScale={0.98} duration={120} role="menu" style={{ ...FloatSurface, position: 'absolute', top: 44, left: 8, right: 8, padding: 4, zIndex: 50 }}>
            {options.map((o) => (
              <MenuOptionButton
                key={o.id || 'none'}
                label={o.label}
                dot={o.dot}
                chosen={o.id === chosen}
                padX={10}
                onChoose={() => {
                  onOpen(false);
                  onChoose(o.id);
                }}
              />
            ))}
          </RevealView>
        </DropdownLayer>
      ) : null}
    </div>
  );
}
