export { initDb, getDb, type Db } from './database';
export { statementDriver } from './driver';
export { readLiveRows } from './liveRows';
export { errorDetail } from './errorDetail';
export {
  track,
  flushDb,
  persistInsert,
  persistInsertMany,
  persistUpsert,
  persistPatch,
  persistPatchMany,
  persistDelete,
  persistDeleteMany,
} from './persist';
export { TOMBSTONE_LINKS, blankContent, tombstonePatch, nullCleared } from './tombstone';
export * from './schema';
