/** Fixed numbers of the schedule's day grid. */
export const GRID_ROWS = 24;
export const HOUR_HEIGHT_MIN = 24;
export const HOUR_HEIGHT_MAX = 160;
export const HOUR_HEIGHT_DEFAULT = 44;
export const DAY_MINUTES = 1440;
export const SNAP_MINUTES = 15;
export const DRAG_SLOP_PX = 4;
export const MIN_CHIP_HEIGHT = 40;
export const DEFAULT_TASK_MINUTES = 60;
export const MONTH_CELLS = 42;
