/**
 * The settings section "Sync": the account's sync state, manual sync,
 * extra privacy, the cloud reset and account deletion. The settings screen
 * mounts it and passes a callback that shows a passing notice.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuthStore, type IdentityProof } from '../../auth';
import { Toggle } from '../../components/controls/Toggle';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../../components/settingsRows';
import { Functional, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatRelativeTime } from '../../lib/dateText';
import { plural } from '../../lib/plural';
import type { PassphraseMode } from '../../rules/passphraseFields';
import {
  acceptPassphraseDowngrade,
  clearPushPause,
  disablePassphrase,
  enablePassphrase,
  ensureDek,
  finishLocalReset,
  getWrapMethod,
  PassphraseAlreadyOnError,
  resetCloud,
  syncNow,
  useSyncNow,
  useSyncStore,
  withSyncPaused,
  type SyncStatus,
} from '../../sync';
import { ADOPT_WORDS } from './adopt.texts';
import { DeleteAccountDialog } from './DeleteAccountDialog';
import { PassphraseDialog } from './PassphraseDialog';
import { ResetPanel, resetErrorOf, type ResetError } from './ResetPanel';
import { SYNC_SECTION_TEXTS } from './syncSection.texts';
import { UnsentRows } from './UnsentRows';
import { UNSENT_ROWS_TEXTS } from './unsentRows.texts';

type WrapMethod = 'server' | 'passphrase' | null;
type Texts = (typeof SYNC_SECTION_TEXTS)['en'];

/** Statuses in which the sync button is hidden, and those that hide the privacy row. */
const NO_SYNC_BUTTON: ReadonlySet<SyncStatus> = new Set(['needs-passphrase', 'needs-downgrade-confirm', 'reset-incomplete', 'needs-adopt-choice']);
const NO_PRIVACY_ROW: ReadonlySet<SyncStatus> = new Set(['needs-passphrase', 'needs-downgrade-confirm', 'needs-adopt-choice']);

export function SyncSection({ onNotice }: { onNotice: (text: string) => void }) {
  const texts = SYNC_SECTION_TEXTS[useLocale()];
  const navigate = useNavigate();
  const user = useAuthStore((s) => s.user);
  if (!user) {
    return (
      <SettingsSection title={texts.sync}>
        <SettingsGroup>
          <SettingRow title={texts.notSignedIn} desc={texts.signedOutDesc} control={<RowButton label={texts.goToAccount} onPress={() => navigate('/account')} />} />
        </SettingsGroup>
      </SettingsSection>
    );
  }
  // Everything the section remembers belongs to one user: a new user starts afresh.
  return <SignedInSync key={user.id} texts={texts} onNotice={onNotice} />;
}

function StatusRow({ status, texts, onUnlock, onContinue, onFinishReset, finishing, finishFailed }: {
  status: SyncStatus;
  texts: Texts;
  onUnlock: () => void;
  onContinue: () => void;
  onFinishReset: () => void;
  finishing: boolean;
  finishFailed: boolean;
}) {
  const accent = useAccent();
  const navigate = useNavigate();
  const rows: Partial<Record<SyncStatus, { icon: string; colour: string; text: string; button?: { label: string; onPress: () => void; busy?: boolean } }>> = {
    'needs-adopt-choice': { icon: 'help', colour: accent.primary, text: texts.adoptPending, button: { label: texts.goToAccount, onPress: () => navigate('/account') } },
    'needs-passphrase': { icon: 'key', colour: accent.primary, text: texts.needsPassphrase, button: { label: texts.enterPassphrase, onPress: onUnlock } },
    'needs-downgrade-confirm': { icon: 'warning', colour: Functional.danger, text: texts.downgradePrompt, button: { label: texts.continueWithoutPassphrase, onPress: onContinue } },
    'quota-exceeded': { icon: 'warning', colour: Functional.danger, text: texts.quotaExceeded },
    'reset-incomplete': { icon: 'warning', colour: Functional.danger, text: texts.resetIncomplete, button: { label: texts.finishReset, onPress: onFinishReset, busy: finishing } },
  };
  const row = rows[status];
  if (!row) return null;
  return (
    <>
      <RowDivider />
      <SettingRow
        leading={<Icon name={row.icon} size={18} color={row.colour} />}
        title={<span data-testid="sync-status-row">{row.text}</span>}
        control={row.button ? <RowButton label={row.button.label} busy={row.button.busy} onPress={row.button.onPress} /> : undefined}
      >
        {status === 'reset-incomplete' && finishFailed ? (
          <p role="alert" style={{ margin: '6px 0 0', fontSize: 12, lineHeight: '16px', color: Functional.danger }}>
            {texts.finishResetFailed}
          </p>
        ) : null}
      </SettingRow>
    </>
  );
}

/** Pulled rows that keep failing to apply: retried at every sync, so the status alone does not show them. */
function FailedRowsRow({ count, texts }: { count: number; texts: Texts }) {
  const locale = useLocale();
  if (count <= 0) return null;
  return (
    <>
      <RowDivider />
      <SettingRow
        leading={<Icon name="warning" size={18} color={Functional.danger} />}
        title={<span data-testid="sync-failed-rows">{texts.failedRows(`${count} ${plural(count, locale, ADOPT_WORDS.items)}`)}</span>}
        desc={texts.failedRowsDesc}
      />
    </>
  );
}

function SignedInSync({ texts, onNotice }: { texts: Texts; onNotice: (text: string) => void }) {
  const locale = useLocale();
  const user = useAuthStore((s) => s.user)!;
  const { status, lastSyncedAt, failedRows, refusedRows, unsentRows } = useSyncStore();
  const sync = useSyncNow();
  const [wrap, setWrap] = useState<WrapMethod>(null);
  const [dialog, setDialog] = useState<PassphraseMode | null>(null);
  const [resetOpen, setResetOpen] = useState(false);
  const [proof, setProof] = useState<IdentityProof | null>(null);
  const [resetError, setResetError] = useState<ResetError | null>(null);
  const [resetting, setResetting] = useState(false);
  const [finishing, setFinishing] = useState(false);
  const [finishFailed, setFinishFailed] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const resettingRef = useRef(false);

  const readWrap = useCallback(() => {
    getWrapMethod().then(setWrap, () => setWrap(null));
  }, []);
  // The account's key may be made by a sync while the section is open (a new
  // account's first sync), so each finished sync reads it again.
  useEffect(readWrap, [readWrap, lastSyncedAt]);

  const closeReset = () => {
    setResetOpen(false);
    setResetError(null);
    setProof(null);
  };

  const submitReset = async () => {
    if (resettingRef.current || !proof) return;
    resettingRef.current = true;
    setResetting(true);
    setResetError(null);
    try {
      await resetCloud(proof);
      clearPushPause();
      closeReset();
      setDialog(null);
      await syncNow();
      readWrap();
    } catch (error) {
      setResetError(resetErrorOf(error));
    } finally {
      resettingRef.current = false;
      setResetting(false);
    }
  };

  const continueWithoutPassphrase = async () => {
    try {
      await withSyncPaused(() => acceptPassphraseDowngrade());
    } catch {
      console.warn('[sync] could not clear the passphrase marker');
      return;
    }
    await syncNow();
    readWrap();
  };

  const finishReset = async () => {
    setFinishing(true);
    setFinishFailed(false);
    try {
      await finishLocalReset();
      void syncNow();
    } catch {
      setFinishFailed(true);
    } finally {
      setFinishing(false);
    }
  };

  const submitPassphrase = async (passphrase: string) => {
    if (dialog === 'enable') {
      try {
        await withSyncPaused(() => enablePassphrase(passphrase));
        setWrap('passphrase');
      } catch (error) {
        if (error instanceof PassphraseAlreadyOnError) {
          setWrap('passphrase');
          void syncNow();
        }
        throw error;
      }
    } else if (dialog === 'disable') {
      await disablePassphrase(passphrase);
      setWrap('server');
    } else {
      await ensureDek(passphrase);
      await syncNow();
    }
  };

  const resetPanel = (disabled: boolean) => (
    <ResetPanel
      user={user}
      disabled={disabled}
      busy={resetting}
      error={resetError}
      proof={proof}
      onProof={(next) => {
        setProof(next);
        setResetError(null);
      }}
      onCancel={closeReset}
      onSubmit={() => void submitReset()}
    />
  );

  const trouble = refusedRows > 0 ? texts.syncRefused : unsentRows.length > 0 ? UNSENT_ROWS_TEXTS[locale].syncUnsent : texts.syncTrouble;
  const description = `${lastSyncedAt ? texts.lastSynced(formatRelativeTime(lastSyncedAt, locale)) : texts.neverSynced}${status === 'error' ? ` · ${trouble}` : ''}`;
  const showPrivacy = !NO_PRIVACY_ROW.has(status) && wrap !== null;
  const adoptPending = status === 'needs-adopt-choice';

  return (
    <SettingsSection title={texts.sync}>
      <SettingsGroup>
        <div data-testid="sync-section">
          <SettingRow
            title={<span data-testid="sync-email">{user.email}</span>}
            desc={description}
            control={NO_SYNC_BUTTON.has(status) ? undefined : <RowButton label={sync.done ? texts.synced : texts.syncNow} busy={sync.busy} onPress={sync.press} />}
          />
          <StatusRow
            status={status}
            texts={texts}
            onUnlock={() => setDialog('unlock')}
            onContinue={() => void continueWithoutPassphrase()}
            onFinishReset={() => void finishReset()}
            finishing={finishing}
            finishFailed={finishFailed}
          />
          {adoptPending ? null : <FailedRowsRow count={failedRows} texts={texts} />}
          {adoptPending ? null : <UnsentRows rows={unsentRows} />}
          {showPrivacy ? (
            <>
              <RowDivider />
              <SettingRow
                title={texts.extraPrivacy}
                desc={wrap === 'passphrase' ? texts.passphraseModeDesc : texts.serverModeDesc}
                control={<Toggle value={wrap === 'passphrase'} label={texts.extraPrivacy} onValueChange={(on) => setDialog(on ? 'enable' : 'disable')} />}
              />
            </>
          ) : null}
          {adoptPending ? null : (
            <>
              <RowDivider />
              <SettingRow
                danger
                title={texts.resetTitle}
                desc={texts.resetDesc}
                control={resetOpen && dialog !== 'unlock' ? undefined : <RowButton label={texts.resetButton} tone="danger" onPress={() => setResetOpen(true)} />}
              />
              {resetOpen && dialog !== 'unlock' ? resetPanel(false) : null}
              <RowDivider />
              <SettingRow danger title={texts.deleteTitle} desc={texts.deleteDesc} control={<RowButton label={texts.deleteButton} tone="danger" onPress={() => setDeleteOpen(true)} />} />
            </>
          )}
        </div>
      </SettingsGroup>
      <PassphraseDialog
        visible={dialog !== null}
        mode={dialog ?? 'unlock'}
        onClose={() => {
          setDialog(null);
          closeReset();
        }}
        onSubmit={submitPassphrase}
        unlockExtra={(busy) =>
          resetOpen ? (
            resetPanel(busy)
          ) : (
            <button
              type="button"
              disabled={busy}
              onClick={() => setResetOpen(true)}
              style={{ ...plainButton, fontSize: 13, lineHeight: '18px', color: TextColor.secondary, textDecoration: 'underline', textAlign: 'left', opacity: busy ? 0.5 : 1 }}
            >
              {texts.forgotPassphrase}
            </button>
          )
        }
      />
      <DeleteAccountDialog visible={deleteOpen} onClose={() => setDeleteOpen(false)} onDeleted={() => onNotice(texts.accountDeleted)} />
    </SettingsSection>
  );
}
