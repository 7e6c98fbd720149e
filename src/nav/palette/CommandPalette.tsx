/** The command palette: search over records and actions, opened by Ctrl K or the title strip's search field. */
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { AnimatePresence, motion } from 'motion/react';
import { useNavigate } from 'react-router';
import { Icon } from '../../components/Icon';
import { ModalLayer } from '../../components/layers/ModalLayer';
import { ZoomBox } from '../../components/layers/ZoomBox';
import { Border, OverlaySurface, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useDayStartHour } from '../../components/storeLists';
import { useTodayKey } from '../../lib/useTodayKey';
import { IS_MAC, hasFinePointer } from '../../platform/env';
import { useAppStore } from '../../store/appStore';
import { useCommandPalette, useShortcutsHelp } from '../commandPalette';
import { PALETTE_TEXTS } from './palette.texts';
import { paletteItems, type PaletteActions } from './paletteItems';
import { KeyCap, PaletteRow } from './PaletteRow';

const INPUT_CLASS = 'velmarind-palette-input';

function PaletteBody({ close }: { close: () => void }) {
  const locale = useLocale();
  const texts = PALETTE_TEXTS[locale];
  const navigate = useNavigate();
  const accent = useAccent();
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const goals = useAppStore((s) => s.goals);
  const dayStartHour = useDayStartHour();
  const todayKey = useTodayKey(dayStartHour);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  const actions = useMemo<PaletteActions>(
    () => ({
      open: (route) => {
        close();
        void navigate(route);
      },
      openHelp: () => {
        close();
        useShortcutsHelp.getState().setOpen(true);
      },
      createTask: (title) => {
        useAppStore.getState().addTask({ title, difficulty: 'medium' });
        close();
      },
    }),
    [close, navigate],
  );

  const items = useMemo(
    () => paletteItems(query, { tasks, habits, goals, locale, todayKey, dayStartHour, mac: IS_MAC }, actions),
    [query, tasks, habits, goals, locale, todayKey, dayStartHour, actions],
  );
  const current = Math.min(selected, Math.max(0, items.length - 1));

  // Read through a reference so the one capture listener always sees the latest list.
  const state = useRef({ items, current });
  state.current = { items, current };

  useEffect(() => {
    inputRef.current?.focus({ preventScroll: true });
    const onKeyDown = (e: KeyboardEvent) => {
      const { items: list, current: at } = state.current;
      if (e.key === 'Escape') {
        e.preventDefault();
        close();
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        if (list.length > 0) setSelected((at + (e.key === 'ArrowDown' ? 1 : list.length - 1)) % list.length);
      } else if (e.key === 'Enter') {
        e.preventDefault();
        const mod = IS_MAC ? e.metaKey : e.ctrlKey;
        if (mod) list.find((item) => item.key === 'a-create')?.run();
        else list[at]?.run();
      } else {
        return;
      }
      e.stopPropagation();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [close]);

  useEffect(() => {
    listRef.current?.querySelector(`[data-index="${current}"]`)?.scrollIntoView?.({ block: 'nearest' });
  }, [current]);

  return (
    <div
      data-testid="palette-card"
      onMouseDown={(e) => e.stopPropagation()}
      style={{
        ...OverlaySurface,
        background: Surface.elevated,
        pointerEvents: 'auto',
        width: '100%',
        maxWidth: 640,
        maxHeight: '100%',
        boxSizing: 'border-box',
        overflow: 'hidden',
        display: 'flex',
        flexDirection: 'column',
      }}
    >
      <style>{`.${INPUT_CLASS}::placeholder{color:${TextColor.muted};opacity:1}`}</style>
      <div
        data-shortcuts-own=""
        style={{ height: 60, flexShrink: 0, boxSizing: 'border-box', display: 'flex', alignItems: 'center', gap: 12, padding: '0 16px 0 18px', borderBottom: `1px solid ${Border.hairline}` }}
      >
        <Icon name="search" size={20} color={TextColor.secondary} />
        {/* A span, not a div: the focused field would otherwise recolour the row's border. */}
        <span style={{ flex: 1, minWidth: 0, display: 'flex' }}>
          <input
            ref={inputRef}
            className={INPUT_CLASS}
            value={query}
            placeholder={texts.placeholder}
            aria-label={texts.placeholder}
            spellCheck={false}
            autoComplete="off"
            onChange={(e) => {
              setQuery(e.target.value);
              setSelected(0);
            }}
            style={{ ...Typography.body, fontSize: 20, lineHeight: '26px', flex: 1, minWidth: 0, border: 'none', outline: 'none', background: 'transparent', color: TextColor.primary, padding: 0 }}
          />
        </span>
        {hasFinePointer ? <KeyCap text="esc" /> : null}
      </div>
      <div ref={listRef} role="listbox" aria-label={texts.placeholder} data-testid="palette-results" style={{ flex: 1, minHeight: 0, overflowY: 'auto', padding: 8 }}>
        {items.length === 0 ? (
          <div style={{ ...Typography.body, color: TextColor.secondary, padding: 10 }}>{texts.empty}</div>
        ) : (
          items.map((item, i) => (
            <div key={item.key}>
              {i === 0 || items[i - 1]!.group !== item.group ? (
                <div style={{ ...Typography.caption, fontWeight: 600, color: TextColor.secondary, padding: '0 10px 4px', marginTop: i === 0 ? 8 : 12 }}>{texts.groups[item.group]}</div>
              ) : null}
              <PaletteRow item={item} index={i} query={query} selected={i === current} accent={accent} fine={hasFinePointer} onHover={setSelected} />
            </div>
          ))
        )}
      </div>
      {hasFinePointer ? (
        <div style={{ minHeight: 40, boxSizing: 'border-box', display: 'flex', alignItems: 'center', gap: 16, padding: '8px 18px', borderTop: `1px solid ${Border.hairline}`, background: Surface.canvas, flexShrink: 0 }}>
          {[texts.footer.navigate, texts.footer.open, texts.footer.close].map((text) => (
            <span key={text} style={{ ...Typography.caption, color: TextColor.secondary }}>
              {text}
            </span>
          ))}
        </div>
      ) : null}
    </div>
  );
}

export function CommandPalette() {
  const open = useCommandPalette((s) => s.open);
  const setOpen = useCommandPalette((s) => s.setOpen);
  const locale = useLocale();
  const close = useCallback(() => setOpen(false), [setOpen]);
  return (
    <AnimatePresence>
      {open ? (
        <ModalLayer onRequestClose={close} label={PALETTE_TEXTS[locale].placeholder}>
          <motion.div
            data-testid="palette"
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.15 }}
            style={{ position: 'absolute', inset: 0, background: 'rgba(0,0,0,0.22)' }}
            onMouseDown={close}
          >
            <ZoomBox style={{ pointerEvents: 'none' }}>
              <div style={{ position: 'absolute', top: '12%', left: 16, right: 16, bottom: 24, display: 'flex', justifyContent: 'center', alignItems: 'flex-start' }}>
                <PaletteBody close={close} />
              </div>
            </ZoomBox>
          </motion.div>
        </ModalLayer>
      ) : null}
    </AnimatePresence>
  );
}
