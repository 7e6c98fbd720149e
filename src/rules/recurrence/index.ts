// The recurrence engine of schedule blocks and the planning of occurrence edits.

export { DAY_MS, dateOfDay, dayNumber } from './calendarDays';
export {
  type DateValue,
  dateValueKey,
  dateValueMs,
  formatDate,
  formatUtc,
  parseDateValue,
} from './dateValues';
export { exdateLine, googleRecurrence, mergeRecurrence, needsInstances, withExdate, withInstances } from './lineEditors';
export {
  type BlockPatch,
  type OccurrencePatch,
  type OccurrencePlan,
  type OccurrenceRef,
  type OccurrenceScope,
  planOccurrenceDelete,
  planOccurrenceEdit,
} from './occurrencePlans';
export { expandRuleDays } from './ruleExpansion';
export { type ByDayItem, type Recurrence, type Rule, X_INSTANCES, parseRecurrence, splitLine } from './ruleParser';
export {
  type Occurrence,
  type SeriesBlock,
  type SeriesFrame,
  allDayIso,
  allDayKey,
  allDaySpan,
  expandBlocks,
  isExpandableSeries,
  isSeriesRow,
  seriesFrame,
  seriesOccurrences,
} from './series';
export { splitRule } from './seriesSplit';
export { blockRuleText } from './shorthand';
export { type WallParts, deviceZone, wallAt, wallToMs } from './zones';
