/** How a timed chip is drawn: its size class, title lines and whether it reads as ended. */
export const NARROW_BELOW = 64;
export const DURATION_FROM = 160;

export interface ChipLookInput {
  columnWidth: number;
  lanes: number;
  height: number;
  /** Visible day columns. */
  columns: number;
  endMs: number;
  nowMs: number;
}

export interface ChipLook {
  narrow: boolean;
  compact: boolean;
  showDuration: boolean;
  titleLines: number;
  ended: boolean;
  /** Content sits at the top (with 5 points of padding) rather than centred. */
  top: boolean;
}

export function chipLook({ columnWidth, lanes, height, columns, endMs, nowMs }: ChipLookInput): ChipLook {
  const narrow = columnWidth < NARROW_BELOW;
  const compact = narrow || lanes > 1 || height < 36 || (columns >= 7 && height < 60);
  const lines = narrow ? (height - 6) / 13 : compact ? (height - 6) / 16 : (height - 6 - 14) / 16;
  return {
    narrow,
    compact,
    showDuration: !compact && columnWidth >= DURATION_FROM,
    titleLines: Math.max(1, Math.floor(lines)),
    ended: endMs <= nowMs,
    top: compact || height >= 64,
  };
}
