import { useCallback, useEffect, useRef, useState } from 'react';
import { motion } from 'motion/react';
import { Border, Shadow, Spring, Surface, TextColor } from './tokens';
import { useAccent, useLocale } from './useFrameSettings';
import { SHARED_TEXTS } from './shared.texts';
import { plainButton } from './motion';

export interface ToastRecord {
  text: string;
  onUndo?: () => void;
  /** Distinguishes two toasts with the same text. */
  id: number;
}

export const TOAST_MS = { withUndo: 5000, plain: 3000 } as const;

export function useToast() {
  const [toast, setToast] = useState<ToastRecord | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const seq = useRef(0);
  const hideToast = useCallback(() => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    setToast(null);
  }, []);
  const showToast = useCallback(
    (text: string, onUndo?: () => void) => {
      if (timer.current) clearTimeout(timer.current);
      const undo = onUndo
        ? () => {
            hideToast();
            onUndo();
          }
        : undefined;
      seq.current += 1;
      setToast({ text, onUndo: undo, id: seq.current });
      timer.current = setTimeout(hideToast, onUndo ? TOAST_MS.withUndo : TOAST_MS.plain);
    },
    [hideToast],
  );
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);
  return { toast, showToast, hideToast };
}

export function Toast({ toast }: { toast: ToastRecord | null }) {
  const locale = useLocale();
  const accent = useAccent();
  if (!toast) return null;
  return (
    <motion.div
      key={toast.id}
      role="status"
      aria-live="polite"
      initial={{ y: 12, opacity: 0 }}
      animate={{ y: 0, opacity: 1 }}
      transition={{ type: 'spring', ...Spring.release }}
      style={{
        position: 'fixed',
        right: 24,
        bottom: 24,
        zIndex: 200,
        minHeight: 36,
        boxSizing: 'border-box',
        padding: '9px 14px',
        borderRadius: 10,
        background: Surface.elevated,
        border: `1px solid ${Border.hover}`,
        boxShadow: Shadow.overlay,
        maxWidth: 'min(480px, calc(100vw - 48px))',
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        pointerEvents: toast.onUndo ? 'auto' : 'none',
      }}
    >
      <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: TextColor.primary, minWidth: 0, overflowWrap: 'anywhere' }}>{toast.text}</span>
      {toast.onUndo ? (
        <button type="button" onClick={toast.onUndo} style={{ ...plainButton, fontSize: 13, lineHeight: '18px', fontWeight: 600, color: accent.primary, padding: 8, margin: -8 }}>
          {SHARED_TEXTS[locale].undo}
        </button>
      ) : null}
    </motion.div>
  );
}
