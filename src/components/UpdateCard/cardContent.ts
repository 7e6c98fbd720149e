/** What the update card and the settings row say for a state of the update flow. */
import type { Locale } from '../../i18n/locale';
import { formatPercent } from '../../i18n/format';
import type { UpdateState } from '../../updates/updateStore';
import { updateCardTexts } from './UpdateCard.texts';

export interface CardAction {
  kind: 'update' | 'restart';
  label: string;
}

export interface CardContent {
  title: string;
  subtitle?: string;
  percent?: number;
  percentLabel?: string;
  action?: CardAction;
}

type CardState = Pick<UpdateState, 'phase' | 'version' | 'progress' | 'error'> & { diskFull?: boolean };

export function cardContent(state: CardState, locale: Locale): CardContent | null {
  const t = updateCardTexts[locale];
  const ready = (version: string): CardContent => ({ title: t.versionReady(version), subtitle: t.takesAMinute });
  switch (state.phase) {
    case 'available':
      if (state.error === 'download') return { title: t.downloadFailed, action: { kind: 'update', label: t.tryAgain } };
      if (state.error === 'install') {
        return { title: t.installFailed, ...(state.diskFull ? { subtitle: t.diskFull } : {}), action: { kind: 'update', label: t.tryAgain } };
      }
      if (state.version !== null) return { ...ready(state.version), action: { kind: 'update', label: t.update } };
      return null;
    case 'checking':
      return state.version !== null ? ready(state.version) : null;
    case 'downloading': {
      if (state.progress === null) return { title: t.downloading, percent: 0 };
      const percent = Math.round(100 * Math.min(1, Math.max(0, state.progress)));
      return { title: t.downloading, percent, percentLabel: formatPercent(percent, locale) };
    }
    case 'installing':
      return { title: t.installing };
    case 'ready':
      return {
        title: state.version !== null ? t.versionReady(state.version) : t.restartToFinish,
        subtitle: state.error !== null ? t.couldNotRestart : t.restartToFinish,
        action: { kind: 'restart', label: t.restart },
      };
    default:
      return null;
  }
}

export type SettingsStatus = 'checking' | 'failed' | 'found' | 'downloading' | 'installing' | 'ready' | 'upToDate';

export function settingsStatus(state: Pick<UpdateState, 'phase' | 'error' | 'lastSuccessAt'>): SettingsStatus | null {
  switch (state.phase) {
    case 'checking':
      return 'checking';
    case 'error':
      return state.error === 'check' ? 'failed' : null;
    case 'available':
      return state.error === 'check' ? 'failed' : 'found';
    case 'downloading':
    case 'installing':
    case 'ready':
      return state.phase;
    case 'idle':
      return state.lastSuccessAt !== null ? 'upToDate' : null;
  }
}

export const installingLabel = (locale: Locale): string => updateCardTexts[locale].installing;
