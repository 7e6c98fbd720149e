/** The navigation rail: brand, the main destinations in two groups, the footer and the profile. */
import { useCallback, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { motion } from 'motion/react';
import { useLocation, useNavigate } from 'react-router';
import { BetaPill } from '../components/BetaPill';
import { BrandMark } from '../components/BrandMark';
import { Icon } from '../components/Icon';
import { BRAND_LABEL, BRAND_NAME, Border, SidebarWidth, Surface, TextColor, withAlpha } from '../components/tokens';
import { useLocale, useTheme, useUiScale } from '../components/useFrameSettings';
import { isKestrin } from '../platform/isKestrin';
import { useLevelLine, useProfileName, useTodayCount } from './frameData';
import { PROGRESS_LABEL, FRAME_TEXTS } from './nav.texts';
import { archiveItem, bottomItems, isItemActive, navItems, type NavItem } from './navItems';

export const RAIL_TOP_STRIP = 52;
const EASE = 'cubic-bezier(0.4, 0, 0.2, 1)';
const FADE_OUT = 'cubic-bezier(0, 0, 0.2, 1)';
const FADE_IN = 'cubic-bezier(0.4, 0, 1, 1)';
const RAIL_MS = 290;
const BETA_MIN_WIDTH = 216;

export interface SidebarProps {
  collapsed?: boolean;
  width?: number;
  onResize?: (width: number) => void;
  /** Narrow-window drawer only. */
  overlay?: boolean;
  onNavigate?: () => void;
}

interface Motion {
  ms: number;
  collapsed: boolean;
}

const sizeTransition = ({ ms }: Motion) => `width ${ms}ms ${EASE}, height ${ms}ms ${EASE}, margin ${ms}ms ${EASE}, opacity ${ms}ms ${EASE}`;
const labelFade = ({ ms, collapsed }: Motion): CSSProperties => ({
  opacity: collapsed ? 0 : 1,
  transition: `opacity ${ms}ms ${collapsed ? FADE_OUT : FADE_IN}`,
  whiteSpace: 'nowrap',
  overflow: 'hidden',
  textOverflow: 'ellipsis',
});

function GroupLabel({ text, m, second, width }: { text: string; m: Motion; second?: boolean; width: number }) {
  return (
    <div
      aria-hidden={m.collapsed}
      style={{
        height: m.collapsed ? 0 : 30,
        width,
        boxSizing: 'border-box',
        marginTop: second ? (m.collapsed ? -4 : 12) : 0,
        display: 'flex',
        alignItems: 'flex-end',
        padding: '0 8px',
        fontSize: 13,
        lineHeight: '16px',
        fontWeight: 600,
        color: TextColor.secondary,
        overflow: 'hidden',
        flexShrink: 0,
        transition: sizeTransition(m),
        ...labelFade(m),
      }}
    >
      {text}
    </div>
  );
}

interface RowProps {
  item: NavItem;
  active: boolean;
  m: Motion;
  itemWidth: number;
  onPress: (href: string) => void;
  count?: number;
  second?: string;
  leading?: ReactNode;
  tall?: boolean;
}

function RailRow({ item, active, m, itemWidth, onPress, count, second, leading, tall }: RowProps) {
  const [hover, setHover] = useState(false);
  return (
    <motion.a
      href={item.href}
      aria-current={active ? 'page' : undefined}
      aria-label={item.label}
      title={m.collapsed ? item.label : undefined}
      whileTap={{ scale: 0.97 }}
      onClick={(e) => {
        e.preventDefault();
        onPress(item.href);
      }}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        width: itemWidth,
        height: tall ? 52 : 36,
        boxSizing: 'border-box',
        padding: tall ? '0 2px' : '0 8px',
        borderRadius: 8,
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        textDecoration: 'none',
        flexShrink: 0,
        background: active ? Border.grid : hover ? withAlpha(TextColor.primary, 0.06) : 'transparent',
        transition: sizeTransition(m),
        overflow: 'hidden',
      }}
    >
      {leading ?? <Icon name={item.symbol} size={20} color={TextColor.primary} />}
      <span style={{ display: 'flex', flexDirection: 'column', minWidth: 0, flex: 1, ...labelFade(m) }}>
        <span style={{ fontSize: 15, lineHeight: '19px', fontWeight: active ? 500 : 400, color: TextColor.primary, overflow: 'hidden', textOverflow: 'ellipsis' }}>{item.label}</span>
        {second ? (
          <span style={{ fontSize: 13, lineHeight: '16px', color: active ? TextColor.primary : TextColor.secondary, overflow: 'hidden', textOverflow: 'ellipsis' }}>{second}</span>
        ) : null}
      </span>
      {count ? <span style={{ fontSize: 14, lineHeight: '18px', color: TextColor.secondary, ...labelFade(m) }}>{count}</span> : null}
    </motion.a>
  );
}

function Avatar({ name }: { name: string }) {
  return (
    <span
      style={{
        width: 32,
        height: 32,
        borderRadius: 16,
        background: Border.hover,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        flexShrink: 0,
        fontSize: 14,
        fontWeight: 600,
        color: TextColor.primary,
      }}
    >
      {name ? name.charAt(0).toLocaleUpperCase() : <Icon name="person" size={20} color={TextColor.primary} />}
    </span>
  );
}

/** The rail width a drag leads to: the pointer moves in window points, the rail lives in zoomed points. */
export function dragWidth(startWidth: number, startX: number, x: number, uiScale: number): number {
  return startWidth + (x - startX) / uiScale;
}

export function Sidebar({ collapsed = false, width = SidebarWidth.expanded, onResize, onNavigate }: SidebarProps) {
  const locale = useLocale();
  const theme = useTheme();
  const uiScale = useUiScale();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const todayCount = useTodayCount();
  const texts = FRAME_TEXTS[locale];
  const profileName = useProfileName().trim();
  const levelLine = useLevelLine(locale, texts.level);
  const [dragging, setDragging] = useState(false);
  const widthRef = useRef(width);
  widthRef.current = width;

  const m: Motion = { ms: dragging ? 0 : RAIL_MS, collapsed };
  const railWidth = collapsed ? SidebarWidth.collapsed : width;
  const itemWidth = railWidth - 24;

  const press = useCallback(
    (href: string) => {
      if (pathname !== href) navigate(href);
      onNavigate?.();
    },
    [pathname, navigate, onNavigate],
  );

  const startResize = (e: React.PointerEvent) => {
    if (!onResize) return;
    e.preventDefault();
    const startX = e.clientX;
    const startWidth = widthRef.current;
    const body = document.body.style;
    const saved = { cursor: body.cursor, userSelect: body.userSelect };
    setDragging(true);
    body.cursor = 'col-resize';
    body.userSelect = 'none';
    const move = (ev: PointerEvent) => onResize(dragWidth(startWidth, startX, ev.clientX, uiScale));
    const up = () => {
      body.cursor = saved.cursor;
      body.userSelect = saved.userSelect;
      setDragging(false);
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  const items = navItems(locale);
  const [settingsItem, profileItem] = bottomItems(locale) as [NavItem, NavItem];
  const row = (item: NavItem, extra?: Partial<RowProps>) => (
    <RailRow key={item.href} item={item} active={isItemActive(item.href, pathname)} m={m} itemWidth={itemWidth} onPress={press} {...extra} />
  );

  return (
    <nav
      data-testid="rail"
      style={{
        height: '100%',
        width: railWidth,
        boxSizing: 'border-box',
        flexShrink: 0,
        background: Surface.rail,
        borderRight: `0.5px solid ${Border.hover}`,
        padding: '0 12px 12px',
        display: 'flex',
        flexDirection: 'column',
        position: 'relative',
        transition: sizeTransition(m),
      }}
    >
      {isKestrin ? (
        <div
          data-kestrin-drag-region=""
          style={{
            height: RAIL_TOP_STRIP,
            flexShrink: 0,
            boxSizing: 'border-box',
            margin: collapsed ? '0 -12.5px 0 -12px' : 0,
            background: collapsed ? Surface.canvas : 'transparent',
            borderBottom: collapsed ? `0.5px solid ${Border.hover}` : 'none',
            transition: sizeTransition(m),
          }}
        />
      ) : null}
      <div
        role="img"
        aria-label={BRAND_LABEL}
        data-kestrin-drag-region=""
        style={{ height: isKestrin ? 48 : RAIL_TOP_STRIP, width: itemWidth, padding: '0 0 4px 4px', boxSizing: 'border-box', display: 'flex', alignItems: 'center', gap: 8, overflow: 'hidden', flexShrink: 0, transition: sizeTransition(m) }}
      >
        <span style={{ display: 'flex', flexShrink: 0 }}>
          <BrandMark size={28} />
        </span>
        <span style={{ fontFamily: "'Space Grotesk', system-ui, sans-serif", fontWeight: 700, fontSize: 22, lineHeight: '28px', letterSpacing: -0.5, color: TextColor.primary, ...labelFade(m) }}>{BRAND_NAME}</span>
        {railWidth >= BETA_MIN_WIDTH ? <BetaPill theme={theme} style={labelFade(m)} /> : null}
      </div>
      <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', overflowX: 'hidden', display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 4 }}>
        <GroupLabel text={texts.planner} m={m} width={itemWidth} />
        {items.slice(0, 4).map((item, i) => row(item, i === 0 ? { count: todayCount > 0 ? todayCount : undefined } : undefined))}
        <GroupLabel text={PROGRESS_LABEL[locale]} m={m} width={itemWidth} second />
        {items.slice(4, 7).map((item) => row(item))}
      </div>
      <div style={{ marginTop: 8, display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 4, flexShrink: 0 }}>
        {row(items[7]!)}
        {row(archiveItem(locale))}
        {row(settingsItem)}
        {row({ ...profileItem, label: profileName || profileItem.label }, { tall: true, second: levelLine, leading: <Avatar name={profileName} /> })}
      </div>
      {!collapsed && onResize ? (
        <div
          role="separator"
          aria-orientation="vertical"
          aria-valuenow={Math.round(width)}
          aria-valuemin={SidebarWidth.min}
          aria-valuemax={SidebarWidth.max}
          tabIndex={0}
          data-testid="rail-resize"
          onPointerDown={startResize}
          onKeyDown={(e) => {
            if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
              e.preventDefault();
              onResize(width + (e.key === 'ArrowRight' ? 10 : -10));
            }
          }}
          style={{ position: 'absolute', top: 0, right: -4, width: 7, height: '100%', cursor: 'col-resize', zIndex: 5 }}
        />
      ) : null}
    </nav>
  );
}
