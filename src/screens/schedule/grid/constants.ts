/** Sizes and steps of the hour grid. */
export const GUTTER_WIDTH = 48;
export const BODY_PAD_TOP = 8;
export const AUTOSCROLL_EDGE = 40;
export const AUTOSCROLL_STEP = 10;
export const WHEEL_STEP_BOUND = 25;
export const WHEEL_LINE_HEIGHT = 16;
export const ALL_DAY_ROOM_ONE_DAY = 3;
export const ALL_DAY_ROOM_SEVERAL_DAYS = 2;
export const ALL_DAY_ICON_WIDTH = 64;
export const CLOCK_TICK_MS = 60_000;
export const COACH_LEAD_ROWS = 2;
