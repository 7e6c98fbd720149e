/** The title strip across the content: sidebar toggle, back and forward, breadcrumbs, search and Create. */
import { useEffect, useState, type ReactNode } from 'react';
import { motion } from 'motion/react';
import { useLocation, useNavigate, useSearchParams } from 'react-router';
import { Icon } from '../components/Icon';
import { DropdownLayer } from '../components/layers/DropdownLayer';
import { insideChipMenu, useOutsideClose } from '../components/layers/useOutsideClose';
import { plainButton } from '../components/motion';
import { panelEnter } from '../components/controls/OptionPicker';
import { Border, ControlFill, FloatSurface, Surface, TextColor, withAlpha } from '../components/tokens';
import { useLocale, useUiScale } from '../components/useFrameSettings';
import { useDayStartHour } from '../components/storeLists';
import { formatDayKeyLong } from '../lib/dateText';
import { useTodayKey } from '../lib/useTodayKey';
import { invoke } from '../platform/bridge';
import { isKestrin } from '../platform/isKestrin';
import { useCommandPalette } from './commandPalette';
import { CreateMenuList, useOpenCreate } from './CreateMenu';
import { breadcrumbs } from './crumbs';
import { useCrumbRecords } from './frameData';
import { IS_MAC, modKeyShortcut } from './keys';
import { FRAME_TEXTS } from './nav.texts';
import { useNavHistory } from './navHistory';

export const TitleBarHeight = 52;
export const TRAFFIC_LIGHT_GUTTER = 89;
const BASE_PAD = 8;
const EASE = 'cubic-bezier(0.4, 0, 0.2, 1)';

/** Left padding: inside the host with the rail collapsed, room for the window buttons (84 window points). */
export function titleBarLeftPadding(host: boolean, railCollapsed: boolean, uiScale: number): number {
  return host && railCollapsed ? Math.max(BASE_PAD, 84 / uiScale - 60) : BASE_PAD;
}

export function PanelGlyph() {
  return (
    <svg width={14} height={11} viewBox="0 0 14 11" aria-hidden style={{ overflow: 'visible' }}>
      <rect x={0.75} y={0.75} width={12.5} height={9.5} rx={2} fill="none" stroke={TextColor.secondary} strokeWidth={1.5} />
      <line x1={4.1} y1={0.75} x2={4.1} y2={10.25} stroke={TextColor.secondary} strokeWidth={1.5} />
    </svg>
  );
}

function ToolButton({ label, onPress, disabled, children, shortcut, expanded }: { label: string; onPress: () => void; disabled?: boolean; children: ReactNode; shortcut?: string; expanded?: boolean }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      aria-keyshortcuts={shortcut}
      aria-expanded={expanded}
      disabled={disabled}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        ...plainButton,
        width: 32,
        height: 32,
        borderRadius: 8,
        flexShrink: 0,
        userSelect: 'none',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        cursor: disabled ? 'default' : 'pointer',
        background: hover && !disabled ? withAlpha(TextColor.primary, 0.06) : 'transparent',
      }}
    >
      {children}
    </button>
  );
}

function Crumbs() {
  const locale = useLocale();
  const { pathname } = useLocation();
  const [query] = useSearchParams();
  const navigate = useNavigate();
  const records = useCrumbRecords();
  const dayStartHour = useDayStartHour();
  const today = useTodayKey(dayStartHour);
  const [hover, setHover] = useState<number | null>(null);
  const crumbs = breadcrumbs(pathname, query, locale, records);
  const onToday = pathname === '/' || pathname === '' || pathname === '/today';
  const crumbText = { fontSize: 15, lineHeight: '18px', fontWeight: 500, color: TextColor.secondary } as const;
  return (
    <nav data-testid="crumbs" style={{ display: 'flex', alignItems: 'baseline', gap: 6, marginLeft: 6, overflow: 'hidden', whiteSpace: 'nowrap', minWidth: 0, flexShrink: 1 }}>
      {crumbs.map((crumb, i) => {
        const last = i === crumbs.length - 1;
        if (last) {
          return (
            // On Today the date beside the title gives way first, so the title itself stays whole.
            <span key={i} data-kestrin-drag-region="" aria-current="page" style={{ fontSize: 15, lineHeight: '18px', fontWeight: 700, color: TextColor.primary, overflow: 'hidden', textOverflow: 'ellipsis', minWidth: 0, flexShrink: onToday ? 0 : 1 }}>
              {crumb.label}
            </span>
          );
        }
        return (
          <span key={i} style={{ display: 'flex', alignItems: 'baseline', gap: 6, flexShrink: 0 }}>
            <button
              type="button"
              onClick={() => crumb.href && navigate(crumb.href)}
              onPointerEnter={() => setHover(i)}
              onPointerLeave={() => setHover(null)}
              style={{ ...plainButton, ...crumbText, color: hover === i ? TextColor.primary : TextColor.secondary }}
            >
              {crumb.label}
            </button>
            <span aria-hidden style={{ ...crumbText, color: TextColor.muted }}>
              /
            </span>
          </span>
        );
      })}
      {onToday ? (
        <span data-kestrin-drag-region="" style={{ ...crumbText, overflow: 'hidden', textOverflow: 'ellipsis', minWidth: 0 }}>
          {formatDayKeyLong(today, locale)}
        </span>
      ) : null}
    </nav>
  );
}

function usePointerFine(): boolean {
  const [fine] = useState(() => typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia('(pointer: fine)').matches);
  return fine;
}

function SearchButton() {
  const locale = useLocale();
  const texts = FRAME_TEXTS[locale];
  const setOpen = useCommandPalette((s) => s.setOpen);
  const fine = usePointerFine();
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={`${texts.search}, ${texts.searchKeys(IS_MAC)}`}
      aria-keyshortcuts={modKeyShortcut('K')}
      onClick={() => setOpen(true)}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        ...plainButton,
        width: 240,
        minWidth: 120,
        flexShrink: 1,
        height: 32,
        boxSizing: 'border-box',
        padding: '0 6px 0 10px',
        borderRadius: 8,
        ...ControlFill,
        background: hover ? Surface.hover : Surface.card,
        display: 'flex',
        alignItems: 'center',
        gap: 6,
      }}
    >
      <Icon name="search" size={15} color={TextColor.secondary} />
      <span style={{ flex: 1, fontSize: 14, color: TextColor.secondary, textAlign: 'left', overflow: 'hidden', whiteSpace: 'nowrap' }}>{texts.search}</span>
      {fine ? (
        <span
          aria-hidden
          style={{
            height: 20,
            boxSizing: 'border-box',
            padding: '0 6px',
            borderRadius: 5,
            background: Surface.card,
            border: `0.5px solid ${Border.hover}`,
            boxShadow: `0 1px 0 ${Border.grid}`,
            fontSize: 12,
            fontWeight: 500,
            lineHeight: '19px',
            color: TextColor.secondary,
            whiteSpace: 'nowrap',
          }}
        >
          {IS_MAC ? '⌘K' : 'Ctrl K'}
        </span>
      ) : null}
    </button>
  );
}

function CreateButton() {
  const locale = useLocale();
  const [open, setOpen] = useState(false);
  const openCreate = useOpenCreate();
  useOutsideClose(open, (t) => insideChipMenu(t, 'create'), () => setOpen(false));
  return (
    <div data-chip-menu="create" style={{ position: 'relative', flexShrink: 0 }}>
      <div style={{ ...ControlFill, borderRadius: 8 }}>
        <ToolButton label={FRAME_TEXTS[locale].create} onPress={() => setOpen((o) => !o)} expanded={open}>
          <Icon name="add" size={18} color={TextColor.primary} />
        </ToolButton>
      </div>
      {open ? (
        <DropdownLayer>
          <motion.div {...panelEnter} data-testid="create-menu" style={{ ...FloatSurface, position: 'absolute', top: 36, right: 0, minWidth: 190, padding: 4, zIndex: 60, transformOrigin: 'top right' }}>
            <CreateMenuList
              compact
              onPick={(kind) => {
                setOpen(false);
                openCreate(kind);
              }}
            />
          </motion.div>
        </DropdownLayer>
      ) : null}
    </div>
  );
}

export function TitleBar({ onToggle, railCollapsed = false }: { onToggle?: () => void; railCollapsed?: boolean }) {
  const locale = useLocale();
  const uiScale = useUiScale();
  const { pathname } = useLocation();
  const history = useNavHistory(pathname);
  const texts = FRAME_TEXTS[locale];

  useEffect(() => {
    if (!isKestrin) return;
    invoke('seat_traffic_lights', { barHeight: TitleBarHeight * uiScale }).catch(() => undefined);
  }, [uiScale]);

  const arrow = (name: string, enabled: boolean) => <Icon name={name} size={18} color={enabled ? TextColor.secondary : TextColor.dim} />;
  return (
    <header
      data-testid="title-bar"
      style={{
        height: TitleBarHeight,
        flexShrink: 0,
        boxSizing: 'border-box',
        display: 'flex',
        alignItems: 'center',
        gap: 4,
        paddingRight: 12,
        paddingLeft: titleBarLeftPadding(isKestrin, railCollapsed, uiScale),
        background: Surface.canvas,
        borderBottom: `0.5px solid ${Border.hover}`,
        position: 'relative',
        zIndex: 30,
        transition: `padding-left 290ms ${EASE}`,
      }}
    >
      {onToggle ? (
        <ToolButton label={texts.toggleSidebar} onPress={onToggle} shortcut={modKeyShortcut('B')}>
          <PanelGlyph />
        </ToolButton>
      ) : null}
      <ToolButton label={texts.back} onPress={history.goBack} disabled={!history.canGoBack}>
        {arrow('chevron_left', history.canGoBack)}
      </ToolButton>
      <ToolButton label={texts.forward} onPress={history.goForward} disabled={!history.canGoForward}>
        {arrow('chevron_right', history.canGoForward)}
      </ToolButton>
      <Crumbs />
      <div data-kestrin-drag-region="" style={{ flex: 1, alignSelf: 'stretch', minWidth: 8 }} />
      <SearchButton />
      <CreateButton />
    </header>
  );
}
