/** Where the database lives, export and import of all data, and the full reset. */
import { useCallback, useEffect, useState } from 'react';
import { RowButton, SettingRow, SettingsGroup, SettingsSection } from '../../components/settingsRows';
import { Fonts, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { useAgentStore } from '../../agent/store';
import { importResultText, openImportFile, saveExport, unlockErrorText, unlockImport, type UnlockError } from '../../app-services/dataFile';
import { dataFileTexts } from '../../app-services/dataFile.texts';
import { useAuthStore } from '../../auth/authStore';
import { storageFailure } from '../../db';
import type { Locale } from '../../i18n/locale';
import { invoke } from '../../platform/bridge';
import { chooseDataDir, clearCustomDataDir, getCurrentDataFilePath, getDataDirForDisplay } from '../../platform/dataDir';
import { getCustomDataDir } from '../../platform/prefs';
import { useAppStore } from '../../store/appStore';
import { ExportDialog, ImportPasswordDialog, ResetDialog } from './DataDialogs';
import { LOWER_TEXTS } from './lower.texts';

const small = { fontSize: 12, lineHeight: '16px', color: TextColor.secondary } as const;
const signedIn = (): boolean => useAuthStore.getState().status === 'signed-in';
const errorText = (err: unknown): string => (err instanceof Error ? err.message : String(err));

/** Why a move failed, in the user's words where the host's text is one of those the user can act on. */
function moveFailure(err: unknown, t: (typeof LOWER_TEXTS)[Locale]): string {
  const failure = storageFailure(err);
  if (failure?.kind === 'disk-full') return t.moveReasons.diskFull;
  if (failure?.kind === 'read-only-folder') return t.moveReasons.readOnlyFolder(failure.path);
  if (failure?.kind === 'read-only-file') return t.moveReasons.readOnlyFile(failure.path);
  return errorText(err);
}

function DataFolderRow({ showToast }: { showToast: (text: string) => void }) {
  const locale = useLocale();
  const t = LOWER_TEXTS[locale];
  // The folder is read on every render, so the default folder's name follows the language.
  const [custom, setCustom] = useState(getCustomDataDir);
  const [filePath, setFilePath] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const readPath = useCallback(async () => {
    const path = await getCurrentDataFilePath().catch(() => null);
    setFilePath(path);
    return path;
  }, []);
  useEffect(() => {
    void readPath();
  }, [readPath]);

  const choose = async () => {
    setBusy(true);
    try {
      const picked = await chooseDataDir();
      if (!picked) {
        showToast(t.selectionCancelled);
        return;
      }
      setCustom(picked);
      const path = await readPath();
      showToast(t.folderToast(path ?? picked));
    } catch (err) {
      // The host put the database back where it was; the stored folder is unchanged.
      console.error('[settings] moving the database failed', err);
      showToast(t.moveFailed(moveFailure(err, t)));
    } finally {
      setBusy(false);
    }
  };

  const reset = async () => {
    setBusy(true);
    try {
      await invoke('db_relocate', { newDir: null });
    } catch (err) {
      console.error('[settings] moving the database back to the default folder failed', err);
      showToast(dataFileTexts[locale].writeFailed);
      setBusy(false);
      return;
    }
    clearCustomDataDir();
    setCustom(null);
    await readPath();
    showToast(t.resetFolderToast);
    setBusy(false);
  };

  return (
    <SettingRow
      title={t.dataFolder}
      desc={custom ?? getDataDirForDisplay(locale)}
      control={
        <>
          <RowButton label={t.choose} onPress={() => void choose()} disabled={busy} />
          {custom ? <RowButton label={t.reset} onPress={() => void reset()} disabled={busy} /> : null}
        </>
      }
    >
      {filePath ? (
        <span data-testid="data-file-path" style={{ ...small, fontFamily: Fonts.mono, marginTop: 4, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>
          {filePath}
        </span>
      ) : null}
      <span style={{ ...small, marginTop: 4 }}>{t.folderHint}</span>
    </SettingRow>
  );
}

export function DataSection({ showToast }: { showToast: (text: string) => void }) {
  const locale = useLocale();
  const t = LOWER_TEXTS[locale];
  const [exportOpen, setExportOpen] = useState(false);
  const [envelope, setEnvelope] = useState<string | null>(null);
  const [unlockError, setUnlockError] = useState<UnlockError | null>(null);
  const [unlocking, setUnlocking] = useState(false);
  const [opening, setOpening] = useState(0);
  const [resetOpen, setResetOpen] = useState(false);

  const runExport = async (password: string | undefined) => {
    const state = useAppStore.getState();
    const outcome = await saveExport(state.exportState(), { dayStartHour: state.settings.dayStartHour, password });
    showToast(outcome === 'saved' ? t.exported : t.couldNotExport);
  };

  const importText = async (text: string) => {
    const result = await useAppStore.getState().importState(text);
    showToast(importResultText(result, locale));
  };

  const startImport = async () => {
    if (signedIn()) {
      showToast(t.signOutFirst);
      return;
    }
    const opened = await openImportFile();
    if (opened.kind === 'cancelled') return;
    if (opened.kind === 'unreadable') {
      showToast(importResultText('unreadable', locale));
      return;
    }
    if (opened.kind === 'encrypted') {
      setUnlockError(null);
      setOpening((n) => n + 1);
      setEnvelope(opened.text);
      return;
    }
    await importText(opened.text);
  };

  const unlock = async (password: string) => {
    if (unlocking || envelope === null) return;
    if (signedIn()) {
      setEnvelope(null);
      showToast(t.signOutFirst);
      return;
    }
    setUnlocking(true);
    const outcome = await unlockImport(envelope, password);
    setUnlocking(false);
    if (!outcome.ok) {
      setUnlockError(outcome.error);
      return;
    }
    setEnvelope(null);
    setUnlockError(null);
    await importText(outcome.text);
  };

  const resetData = async () => {
    if (signedIn()) {
      showToast(t.signOutFirst);
      return;
    }
    setResetOpen(false);
    if (await useAppStore.getState().resetAll()) {
      const agent = useAgentStore.getState();
      agent.newConversation();
      await agent.init();
      showToast(t.dataReset);
    } else {
      showToast(dataFileTexts[locale].writeFailed);
    }
  };

  return (
    <SettingsSection title={t.data}>
      <SettingsGroup>
        <DataFolderRow showToast={showToast} />
      </SettingsGroup>
      <SettingsGroup>
        <div style={{ padding: 16, display: 'flex', flexDirection: 'column', gap: 12 }}>
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}>
            <RowButton label={t.exportJson} onPress={() => setExportOpen(true)} />
            <RowButton label={t.import} onPress={() => void startImport()} />
            <RowButton label={t.resetData} tone="danger" onPress={() => (signedIn() ? showToast(t.signOutFirst) : setResetOpen(true))} />
          </div>
        </div>
      </SettingsGroup>
      <ExportDialog visible={exportOpen} onClose={() => setExportOpen(false)} onExport={runExport} />
      <ImportPasswordDialog
        key={opening}
        visible={envelope !== null}
        error={unlockError === null ? null : unlockErrorText(unlockError, locale)}
        busy={unlocking}
        onClose={() => {
          setEnvelope(null);
          setUnlockError(null);
        }}
        onUnlock={(p) => void unlock(p)}
        onTyped={() => setUnlockError(null)}
      />
      <ResetDialog visible={resetOpen} onClose={() => setResetOpen(false)} onDelete={() => void resetData()} />
    </SettingsSection>
  );
}
