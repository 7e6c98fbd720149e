import { checkForUpdate, downloadUpdate, installUpdate, relaunch, type UpdateMetadata } from '../platform/hostServices';
import { isKestrin } from '../platform/isKestrin';
import type { UpdateAdapter } from './updateStore';

export const updatesSupported: boolean = isKestrin;

/** The host's updater, holding the update of the last check. */
export function createDesktopAdapter(): UpdateAdapter {
  let held: UpdateMetadata | null = null;
  return {
    async check() {
      const found = await checkForUpdate();
      // The same version again keeps the earlier one, so its download stands.
      if (!(found && held && found.version === held.version)) held = found;
      return held ? { version: held.version } : null;
    },
    async download(onProgress) {
      if (!held) throw new Error('no update checked');
      let total: number | null = null;
      let received = 0;
      await downloadUpdate((event) => {
        if (event.event === 'Started') {
          total = event.data.contentLength && event.data.contentLength > 0 ? event.data.contentLength : null;
          received = 0;
        } else if (event.event === 'Progress') {
          received += event.data.chunkLength;
          onProgress(total === null ? null : Math.min(received / total, 1));
        }
      });
    },
    async install() {
      await installUpdate();
      return 'needs-restart';
    },
    async restart() {
      await relaunch();
    },
  };
}

export function createPlatformAdapter(): UpdateAdapter | null {
  return isKestrin ? createDesktopAdapter() : null;
}
