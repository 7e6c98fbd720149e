export { initDb, getDb, databaseOver, handStatements, writeInOneBatch, type BatchStatement, type Db } from './database';
export { statementDriver } from './driver';
export { readLiveRows, mapRows } from './liveRows';
export { BOUND_VALUES, rowsPerStatement, tablePlan, boundValue, insertedValue, valueRows } from './rowStatements';
export { errorDetail } from './errorDetail';
export { failureText, storageFailure, type StorageFailure } from './storageFailure';
export { noteFailedWrite, useWriteFailures } from './writeFailures';
export {
  track,
  flushDb,
  persistInsert,
  persistInsertMany,
  persistInsertOnce,
  persistUpsert,
  persistPatch,
  persistPatchMany,
  persistDelete,
  persistDeleteMany,
  editPatch,
  deletionPatch,
} from './persist';
export { TOMBSTONE_LINKS, blankContent, tombstonePatch, nullCleared } from './tombstone';
export * from './schema';
