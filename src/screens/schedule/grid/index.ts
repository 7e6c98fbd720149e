export { HourGridView } from './HourGridView';
export { TimedChip } from './TimedChip';
export { placeChip, type ChipSlot } from './chipPlacement';
export { GUTTER_WIDTH, BODY_PAD_TOP } from './constants';
export type { HourGridProps, Ghost } from './types';
