/**
 * The modal layer every dialog, sheet and overlay route is drawn in: a portal
 * above the frame, marked aria-modal so single-key shortcuts stay off, with
 * focus kept inside and Escape (on release) asking the topmost layer to close.
 * An Escape whose press something inside already handled (a picker closing,
 * which prevents the press's default) does not close the layer on release.
 */
import { useEffect, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

const FOCUSABLE = 'a[href], button:not([disabled]), input:not([disabled]), textarea:not([disabled]), select:not([disabled]), [tabindex]:not([tabindex="-1"])';

// Open layers, innermost last; only the innermost answers Escape and Tab.
const open: HTMLElement[] = [];

export interface ModalLayerProps {
  onRequestClose?: () => void;
  /** Accessible name of the layer. */
  label?: string;
  zIndex?: number;
  children: ReactNode;
}

function focusables(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((el) => el.offsetParent !== null || el === document.activeElement);
}

export function ModalLayer({ onRequestClose, label, zIndex = 1000, children }: ModalLayerProps) {
  const ref = useRef<HTMLDivElement>(null);
  const close = useRef(onRequestClose);
  close.current = onRequestClose;

  useEffect(() => {
    const el = ref.current!;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    open.push(el);
    if (!el.contains(document.activeElement)) (focusables(el)[0] ?? el).focus({ preventScroll: true });

    // The press of the Escape being released; read at release, when every press handler has run.
    let escapePress: KeyboardEvent | null = null;
    const onKeyUp = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      const consumed = escapePress?.defaultPrevented ?? false;
      escapePress = null;
      if (!consumed && open[open.length - 1] === el) close.current?.();
    };
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key === 'Escape') escapePress = e;
      if (e.key !== 'Tab' || open[open.length - 1] !== el) return;
      const items = focusables(el);
      if (items.length === 0) {
        e.preventDefault();
        el.focus();
        return;
      }
      const first = items[0]!;
      const last = items[items.length - 1]!;
      const active = document.activeElement;
      if (e.shiftKey && (active === first || !el.contains(active))) {
        e.preventDefault();
        last.focus();
      } else if (!e.shiftKey && (active === last || !el.contains(active))) {
        e.preventDefault();
        first.focus();
      }
    };
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('keyup', onKeyUp);
      window.removeEventListener('keydown', onKeyDown);
      open.splice(open.indexOf(el), 1);
      if (before && document.contains(before)) before.focus({ preventScroll: true });
    };
  }, []);

  return createPortal(
    <div
      ref={ref}
      role="dialog"
      aria-modal="true"
      aria-label={label}
      tabIndex={-1}
      style={{ position: 'fixed', inset: 0, zIndex, outline: 'none' }}
    >
      {children}
    </div>,
    document.body,
  );
}
