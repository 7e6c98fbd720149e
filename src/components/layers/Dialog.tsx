import { useEffect, useRef, type MouseEvent, type ReactNode, type RefObject } from 'react';
import { AnimatePresence, motion, useIsPresent } from 'motion/react';
import { CoachScope } from '../../tour/CoachScope';
import { RevealView } from '../motion';
import { installStyleSheet } from '../styleSheet';
import { Border, OverlaySurface, Scrim, Surface } from '../tokens';
import { ModalLayer } from './ModalLayer';
import { ZoomBox } from './ZoomBox';

export interface DialogProps {
  visible: boolean;
  onDismiss: () => void;
  maxWidth?: number;
  /** With a height the card has no padding and clips; the caller scrolls inside. */
  maxHeight?: number | string;
  /** The canvas surface instead of the elevated one. */
  sheet?: boolean;
  label?: string;
  children?: ReactNode;
}

export function Dialog({ visible, ...layer }: DialogProps) {
  return <AnimatePresence>{visible ? <DialogLayer {...layer} /> : null}</AnimatePresence>;
}

// A dialog fading out still shows its last content, whose buttons would act
// again on a second press of a double click; it takes no press meanwhile.
const swallow = (e: MouseEvent) => {
  e.preventDefault();
  e.stopPropagation();
};

/** Room kept between a card and the window's edges. */
const EDGE = 16;
const PAD = 20;
const GAP = 16;
/** Room for a pinned title or button row, kept when something is scrolled into view. */
const PINNED_ROOM = 64;
/** Reaches past any padding of the box that scrolls; that box clips the rest. */
const REACH = 48;

/**
 * A dialog taller than the window scrolls, and its first row (the title) and
 * its last row when it holds buttons stay pinned at the edges of the box
 * that scrolls, so they can always be reached. That box is the card, or the
 * one child that scrolls inside a card of a given height. The pinned rows
 * paint the card's colour over the padding around them, so nothing scrolled
 * shows past them, and take a hairline once something lies scrolled behind.
 */
/** A last row that is a button or holds one. */
const ACTIONS = ':is(button, [role="button"], :has(button, [role="button"]))';

function installCardSheet(): void {
  // One copy of the row in the card's colour, grown to reach past the box's
  // padding on its outer side and both ends and over half the gap on its inner side.
  const pinned = (side: 'top' | 'bottom') => {
    const dy = (side === 'top' ? 1 : -1) * (GAP / 2 - REACH);
    return `position: sticky; ${side}: 0; z-index: 2; background: var(--dialog-card-bg); box-shadow: 0 ${dy}px 0 ${REACH}px var(--dialog-card-bg);`;
  };
  const rule = (side: 'top' | 'bottom') =>
    `content: ''; position: absolute; left: -${REACH}px; right: -${REACH}px; ${side}: -${GAP / 2}px; height: 1px; background: ${Border.hairline}; pointer-events: none;`;
  const rows = (box: string) => ({
    head: [`${box} > :first-child:not(:last-child)`, `${box} > :only-child > :first-child:not(:last-child)`],
    foot: [`${box} > :last-child:not(:first-child)${ACTIONS}`, `${box} > :only-child > :last-child:not(:first-child)${ACTIONS}`],
  });
  const all = rows('[data-dialog-scroll]');
  const above = rows('[data-dialog-scroll][data-more-above]');
  const below = rows('[data-dialog-scroll][data-more-below]');
  installStyleSheet(
    'dialog-card',
    [
      // What is scrolled into view (a focused field, an opened panel) stops clear of the pinned rows.
      // The hairlines reach past the box's sides, which must not make it scroll sideways.
      `[data-dialog-scroll] { scroll-padding-block: ${PINNED_ROOM}px; overflow-x: hidden; }`,
      `${all.head.join(', ')} { ${pinned('top')} }`,
      `${all.foot.join(', ')} { ${pinned('bottom')} }`,
      `${above.head.map((s) => `${s}::after`).join(', ')} { ${rule('bottom')} }`,
      `${below.foot.map((s) => `${s}::before`).join(', ')} { ${rule('top')} }`,
    ].join('\n'),
  );
}

/** The box that scrolls the card's content: the card, or its one child that scrolls. */
function scrollBoxOf(card: HTMLElement): HTMLElement | null {
  if (card.hasAttribute('data-card-scrolls')) return card;
  const only = card.children.length === 1 ? card.firstElementChild : null;
  return only instanceof HTMLElement && /^(auto|scroll)$/.test(getComputedStyle(only).overflowY) ? only : null;
}

/** Marks the box that scrolls the card, and whether it has content scrolled out of sight above or below. */
function useScrollEdges(card: RefObject<HTMLDivElement | null>) {
  useEffect(() => {
    const el = card.current;
    if (!el) return;
    let box: HTMLElement | null = null;
    const mark = () => {
      if (!box) return;
      box.toggleAttribute('data-more-above', box.scrollTop > 0.5);
      box.toggleAttribute('data-more-below', box.scrollTop + box.clientHeight < box.scrollHeight - 0.5);
    };
    // Absent from some test environments; the scroll events still mark.
    const resized = typeof ResizeObserver === 'undefined' ? undefined : new ResizeObserver(mark);
    // Rows come and go in the card and in the box that scrolls it.
    const changed = new MutationObserver(() => follow());
    const follow = () => {
      const next = scrollBoxOf(el);
      if (next !== box) {
        box?.removeEventListener('scroll', mark);
        box?.removeAttribute('data-dialog-scroll');
        box = next;
        box?.setAttribute('data-dialog-scroll', '');
        box?.addEventListener('scroll', mark, { passive: true });
        if (box && box !== el) changed.observe(box, { childList: true });
      }
      resized?.disconnect();
      if (box && resized) for (const watched of [box, ...Array.from(box.children)]) resized.observe(watched);
      mark();
    };
    changed.observe(el, { childList: true });
    follow();
    return () => {
      box?.removeEventListener('scroll', mark);
      resized?.disconnect();
      changed.disconnect();
    };
  }, [card]);
}

function DialogLayer({ onDismiss, maxWidth = 400, maxHeight, sheet, label, children }: Omit<DialogProps, 'visible'>) {
  const present = useIsPresent();
  const card = useRef<HTMLDivElement>(null);
  const scrolls = maxHeight === undefined;
  installCardSheet();
  useScrollEdges(card);
  const background = sheet ? Surface.canvas : Surface.elevated;
  return (
    <ModalLayer onRequestClose={onDismiss} label={label}>
      <motion.div
        initial={{ opacity: 0 }}
        animate={{ opacity: 1 }}
        exit={{ opacity: 0 }}
        transition={{ duration: 0.18 }}
        onClickCapture={present ? undefined : swallow}
        style={{ position: 'absolute', inset: 0, background: Scrim }}
      >
        <div data-testid="dialog-backdrop" onClick={onDismiss} style={{ position: 'absolute', inset: 0 }} />
        <ZoomBox style={{ pointerEvents: 'none', display: 'flex', alignItems: 'center', justifyContent: 'center', padding: EDGE, boxSizing: 'border-box' }}>
          <CoachScope>
            <RevealView
              ref={card}
              fromScale={0.94}
              data-testid="dialog-card"
              data-card-scrolls={scrolls ? '' : undefined}
              style={{
                ...OverlaySurface,
                pointerEvents: 'auto',
                width: '100%',
                maxWidth,
                boxSizing: 'border-box',
                background,
                ['--dialog-card-bg' as string]: background,
                display: 'flex',
                flexDirection: 'column',
                // Never taller than the window: a caller's height is capped by it too.
                ...(scrolls
                  ? { padding: PAD, gap: GAP, maxHeight: '100%', overflowY: 'auto', overscrollBehavior: 'contain' }
                  : { maxHeight: `min(${typeof maxHeight === 'number' ? `${maxHeight}px` : maxHeight}, 100%)`, overflow: 'hidden' }),
              }}
            >
              {children}
            </RevealView>
          </CoachScope>
        </ZoomBox>
      </motion.div>
    </ModalLayer>
  );
}
