import { useState } from 'react';
import { Border, Surface, TextColor, Typography } from '../components/tokens';
import type { Locale } from '../i18n/locale';
import { BootSplash } from './BootSplash';
import { DB_ERROR_TEXTS, type DbErrorReason } from './dbError.texts';

export interface DbErrorScreenProps {
  reason: string;
  detail: string | null;
  locale: Locale;
  /** Reloads the page, which opens the database again. */
  onRetry?: () => void;
}

const BUTTON = {
  ...Typography.body,
  color: TextColor.primary,
  background: Surface.elevated,
  border: `1px solid ${Border.hover}`,
  borderRadius: 14,
  padding: '12px 20px',
  cursor: 'pointer',
} as const;

/** Reasons the user can put right and then try again; their detail is the path they name. */
const NAMED: readonly DbErrorReason[] = ['read-only-file', 'read-only-folder', 'data-missing'];

/** Shown instead of the app when the local database cannot be opened. */
export function DbErrorScreen({ reason, detail, locale, onRetry = () => window.location.reload() }: DbErrorScreenProps) {
  const t = DB_ERROR_TEXTS[locale];
  const known = (reason in t ? reason : 'unknown') as DbErrorReason;
  const text = t[known];
  const said = typeof text === 'function' ? text(detail ?? '') : text;
  const canRetry = known === 'unknown' || NAMED.includes(known);
  const [retrying, setRetrying] = useState(false);
  return (
    <div role="alert" data-testid="db-error" style={{ position: 'fixed', inset: 0, background: Surface.canvas, display: 'flex', flexDirection: 'column' }}>
      <div style={{ flex: 1, overflowY: 'auto', display: 'flex', flexDirection: 'column', alignItems: 'center', justifyContent: 'center', padding: 32 }}>
        <p style={{ ...Typography.body, color: TextColor.secondary, textAlign: 'center', maxWidth: 480, margin: 0, overflowWrap: 'anywhere' }}>{said}</p>
        {known === 'unknown' && detail ? (
          <p data-testid="db-error-detail" style={{ ...Typography.small, color: TextColor.muted, textAlign: 'center', maxWidth: 480, margin: '12px 0 0', whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}>
            {detail}
          </p>
        ) : null}
        {canRetry ? (
          <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'center', gap: 12, marginTop: 24 }}>
            <button
              type="button"
              tabIndex={0}
              style={BUTTON}
              disabled={retrying}
              onClick={() => {
                setRetrying(true);
                onRetry();
              }}
            >
              {t.tryAgain}
            </button>
          </div>
        ) : null}
      </div>
      <BootSplash />
    </div>
  );
}
