import { checkForUpdate, downloadUpdate, installUpdate, relaunch, type UpdateMetadata } from '../platform/hostServices';
import { isKestrin } from '../platform/isKestrin';
import { DiskFullError, type UpdateAdapter } from './updateStore';

/** How the host's install refusals begin when the disk is full. */
const HOST_DISK_FULL = 'install failed: the disk is full';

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
      try {
        await installUpdate();
      } catch (err) {
        throw err instanceof Error && err.message.startsWith(HOST_DISK_FULL) ? new DiskFullError() : err;
      }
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
