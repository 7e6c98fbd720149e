import { Icon } from '../../components/Icon';
import { Border, Functional, Surface, TextColor, Typography, withAlpha, type Accent } from '../../components/tokens';
import { splitMatch, type PaletteItem } from './paletteItems';

export function KeyCap({ text, color }: { text: string; color?: string }) {
  return (
    <span
      aria-hidden
      style={{
        ...Typography.caption,
        fontWeight: 500,
        height: 22,
        boxSizing: 'border-box',
        padding: '0 7px',
        borderRadius: 5,
        background: Surface.canvas,
        border: `1px solid ${Border.hover}`,
        color: color ?? TextColor.secondary,
        display: 'inline-flex',
        alignItems: 'center',
        whiteSpace: 'nowrap',
        flexShrink: 0,
      }}
    >
      {text}
    </span>
  );
}

function LeadingMark({ item, selected, accent }: { item: PaletteItem; selected: boolean; accent: Accent }) {
  if (item.task) {
    const done = item.task.done;
    const border = done ? Functional.success : selected ? withAlpha(accent.onPrimary, 0.85) : TextColor.muted;
    return (
      <span
        aria-hidden
        style={{ width: 20, height: 20, boxSizing: 'border-box', borderRadius: 10, border: `1.5px solid ${border}`, background: done ? Functional.success : 'transparent', flexShrink: 0, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
      >
        {done ? <Icon name="check" size={14} color="#FFFFFF" /> : null}
      </span>
    );
  }
  return <Icon name={item.symbol ?? 'chevron_right'} size={20} color={selected ? accent.onPrimary : accent.primary} />;
}

export function PaletteRow({
  item,
  index,
  query,
  selected,
  accent,
  fine,
  onHover,
}: {
  item: PaletteItem;
  index: number;
  query: string;
  selected: boolean;
  accent: Accent;
  fine: boolean;
  onHover: (index: number) => void;
}) {
  const ink = selected ? accent.onPrimary : undefined;
  const [before, match, after] = item.group === 'actions' ? [item.title, '', ''] : splitMatch(item.title, query);
  const second = [item.meta, item.due?.text].filter(Boolean).length > 0;
  return (
    <div
      role="option"
      aria-selected={selected}
      data-index={index}
      data-key={item.key}
      onClick={item.run}
      onPointerMove={() => {
        if (!selected) onHover(index);
      }}
      style={{
        minHeight: second ? 48 : 44,
        boxSizing: 'border-box',
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        padding: '0 10px',
        borderRadius: 9,
        cursor: 'pointer',
        background: selected ? accent.primary : 'transparent',
      }}
    >
      <LeadingMark item={item} selected={selected} accent={accent} />
      <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column' }}>
        <span style={{ ...Typography.body, lineHeight: '19px', color: ink ?? TextColor.primary, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>
          {before}
          {match ? <b style={{ fontWeight: 700 }}>{match}</b> : null}
          {after}
        </span>
        {second ? (
          <span style={{ ...Typography.caption, lineHeight: '15px', color: ink ?? TextColor.secondary, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>
            {item.meta}
            {item.meta && item.due ? ' · ' : null}
            {item.due ? <span style={{ color: item.due.overdue && !selected ? Functional.danger : undefined }}>{item.due.text}</span> : null}
          </span>
        ) : null}
      </div>
      {item.xp !== undefined ? <span style={{ ...Typography.smallMed, fontWeight: 600, color: ink ?? Functional.xpGold, flexShrink: 0 }}>+{item.xp} XP</span> : null}
      {fine && item.hint ? <KeyCap text={item.hint} /> : null}
      {fine && item.shortcut ? <KeyCap text={item.shortcut} /> : null}
      {fine && selected && !item.shortcut ? (
        <span aria-hidden style={{ height: 22, boxSizing: 'border-box', padding: '0 6px', borderRadius: 5, background: withAlpha(accent.onPrimary, 0.2), display: 'flex', alignItems: 'center', flexShrink: 0 }}>
          <Icon name="keyboard_return" size={12} color={accent.onPrimary} />
        </span>
      ) : null}
    </div>
  );
}
