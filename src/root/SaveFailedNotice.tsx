import { failureText, storageFailure, useWriteFailures } from '../db';
import { Border, OverlaySurface, Surface, TextColor, Typography } from '../components/tokens';
import type { Locale } from '../i18n/locale';
import { SAVE_FAILED_TEXTS } from './saveFailed.texts';

/** Why the write failed, in the user's words where the failure is one they can act on. */
function reason(error: unknown, t: (typeof SAVE_FAILED_TEXTS)[Locale]): string {
  const failure = storageFailure(error);
  if (failure?.kind === 'disk-full') return t.diskFull;
  if (failure && failure.kind !== 'data-missing') return t.readOnly;
  return t.other(failureText(error));
}

/**
 * Tells the user that a change could not be saved, and why: nothing retries
 * such a write, so without it a whole session could be lost unseen. Stays
 * until dismissed; the next failure shows it again.
 */
export function SaveFailedNotice({ locale }: { locale: Locale }) {
  const last = useWriteFailures((s) => s.last);
  const dismiss = useWriteFailures((s) => s.dismiss);
  if (!last) return null;
  const t = SAVE_FAILED_TEXTS[locale];
  return (
    <div
      role="alert"
      data-testid="save-failed"
      style={{
        ...OverlaySurface,
        position: 'fixed',
        top: 60,
        left: '50%',
        transform: 'translateX(-50%)',
        width: 'min(520px, calc(100vw - 32px))',
        boxSizing: 'border-box',
        background: Surface.elevated,
        border: `1px solid ${Border.hover}`,
        padding: 16,
        display: 'flex',
        flexWrap: 'wrap',
        alignItems: 'flex-start',
        gap: 12,
        zIndex: 300,
      }}
    >
      <div style={{ flex: 1, minWidth: 200, display: 'flex', flexDirection: 'column', gap: 4 }}>
        <div style={{ ...Typography.h3, color: TextColor.primary }}>{t.title}</div>
        <div style={{ ...Typography.small, color: TextColor.secondary, overflowWrap: 'anywhere' }}>
          {reason(last.error, t)} {t.lost}
        </div>
      </div>
      <button
        type="button"
        onClick={dismiss}
        style={{
          ...Typography.small,
          color: TextColor.primary,
          background: Surface.canvas,
          border: `1px solid ${Border.hover}`,
          borderRadius: 10,
          padding: '8px 14px',
          cursor: 'pointer',
        }}
      >
        {t.dismiss}
      </button>
    </div>
  );
}
