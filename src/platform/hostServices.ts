/**
 * The host's platform services as the adapters call them (docs/bridge.md,
 * "Platform services"). Only the adapters in this folder, the update
 * adapter and the sign-in loopback use these; screens go through the adapters.
 */
import { invoke, kestrinInternals } from './bridge';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  directory?: boolean;
  multiple?: boolean;
  defaultPath?: string;
  filters?: FileFilter[];
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: FileFilter[];
}

/** The picked path, or null when the user cancelled. */
export async function openDialog(options: OpenDialogOptions): Promise<string | null> {
  const picked = await invoke<string | string[] | null>('plugin:dialog|open', { ...options, multiple: false });
  if (Array.isArray(picked)) return picked[0] ?? null;
  return picked ?? null;
}

export async function saveDialog(options: SaveDialogOptions): Promise<string | null> {
  return (await invoke<string | null>('plugin:dialog|save', { ...options })) ?? null;
}

/** Whole-file text; the host refuses files that are not valid UTF-8. */
export function readTextFile(path: string): Promise<string> {
  return invoke<string>('plugin:fs|read_file', { path, encoding: 'utf8' });
}

/** Writes the text as UTF-8, replacing the file. */
export async function writeTextFile(path: string, text: string): Promise<void> {
  await invoke('plugin:fs|write_file', { path, data: text, encoding: 'utf8' });
}

/** The per-user application-data folder (the one the database code uses). */
export function appDataDir(): Promise<string> {
  return invoke<string>('plugin:path|resolve_directory', { directory: 'appData' });
}

export function joinPath(...paths: string[]): Promise<string> {
  return invoke<string>('plugin:path|join', { paths });
}

export async function openUrl(url: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url });
}

export function isNotificationPermissionGranted(): Promise<boolean> {
  return invoke<boolean>('plugin:notification|is_permission_granted');
}

export function requestNotificationPermission(): Promise<string> {
  return invoke<string>('plugin:notification|request_permission');
}

export async function sendNotification(title: string, body: string, extra: Record<string, unknown>): Promise<void> {
  await invoke('plugin:notification|notify', { title, body, extra });
}

export const NOTIFICATION_ACTION_EVENT = 'notification://action';

/**
 * Registers for notification taps; resolves with the function that undoes
 * both the page listener and the host registration.
 */
export async function onNotificationAction(
  handler: (extra: Record<string, unknown>) => void,
): Promise<() => Promise<void>> {
  const bridge = kestrinInternals();
  const stopListening =
    bridge?.listen?.(NOTIFICATION_ACTION_EVENT, (payload) => {
      const extra = (payload as { extra?: unknown } | null)?.extra;
      if (extra && typeof extra === 'object') handler(extra as Record<string, unknown>);
    }) ?? (() => {});
  let id: number;
  try {
    id = await invoke<number>('plugin:notification|register_listener', { event: 'actionPerformed' });
  } catch (err) {
    stopListening();
    throw err;
  }
  return async () => {
    stopListening();
    await invoke('plugin:notification|remove_listener', { id });
  };
}

export async function focusWindow(): Promise<void> {
  await invoke('plugin:window|set_focus');
}

export async function relaunch(): Promise<void> {
  await invoke('plugin:process|restart');
}

export interface UpdateMetadata {
  version: string;
  currentVersion: string;
  notes: string;
  pubDate: string;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export const UPDATER_DOWNLOAD_EVENT = 'updater://download';

export function checkForUpdate(): Promise<UpdateMetadata | null> {
  return invoke<UpdateMetadata | null>('plugin:updater|check');
}

/** Downloads and verifies the update of the last check, reporting progress. */
export async function downloadUpdate(onEvent: (event: DownloadEvent) => void): Promise<void> {
  const stop =
    kestrinInternals()?.listen?.(UPDATER_DOWNLOAD_EVENT, (payload) => onEvent(payload as DownloadEvent)) ??
    (() => {});
  try {
    await invoke('plugin:updater|download');
  } finally {
    stop();
  }
}

export async function installUpdate(): Promise<void> {
  await invoke('plugin:updater|install');
}
