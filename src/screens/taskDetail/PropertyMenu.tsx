/** A property row that opens a menu of values under it; choosing saves at once. */
import { useState, type ReactNode } from 'react';
import { Icon } from '../../components/Icon';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { insideChipMenu, useOutsideClose } from '../../components/layers/useOutsideClose';
import { RevealView, plainButton } from '../../components/motion';
import { Dot } from '../../components/controls/SpherePicker';
import { FloatSurface, Surface, TextColor } from '../../components/tokens';

export interface MenuOption {
  id: string;
  label: string;
  dot?: string;
}

export function PropertyRow({ label, children, onPress, testId }: { label: string; children?: ReactNode; onPress?: () => void; testId?: string }) {
  const [hover, setHover] = useState(false);
  const body = (
    <>
      <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis', flexShrink: 0, maxWidth: '55%' }}>{label}</span>
      <span style={{ display: 'flex', alignItems: 'center', justifyContent: 'flex-end', gap: 6, minWidth: 0, fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>{children}</span>
    </>
  );
  const style = { display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12, minHeight: 44, padding: '0 16px', boxSizing: 'border-box' as const, width: '100%' };
  return onPress ? (
    <button
      type="button"
      data-testid={testId}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, ...style, background: hover ? Surface.hover : 'transparent' }}
    >
      {body}
    </button>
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
              <Option key={o.id || 'none'} option={o} chosen={o.id === chosen} onChoose={() => {
                onOpen(false);
                onChoose(o.id);
              }} />
            ))}
          </RevealView>
        </DropdownLayer>
      ) : null}
    </div>
  );
}

function Option({ option, chosen, onChoose }: { option: MenuOption; chosen: boolean; onChoose: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      role="menuitemradio"
      aria-checked={chosen}
      onClick={onChoose}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, width: '100%', height: 32, padding: '0 10px', boxSizing: 'border-box', borderRadius: 8, display: 'flex', alignItems: 'center', gap: 8, background: hover ? Surface.hover : 'transparent' }}
    >
      {option.dot ? <Dot colour={option.dot} /> : null}
      <span style={{ flex: 1, minWidth: 0, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis', fontSize: 13, lineHeight: '18px', fontWeight: chosen ? 600 : 500, color: chosen ? TextColor.primary : TextColor.secondary }}>
        {option.label}
      </span>
    </button>
  );
}
