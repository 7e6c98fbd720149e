/** Which calls wait for the user: risky tools, large changes, and any change once a run has made enough of them. */
import { BULK_THRESHOLD, type AgentTool, type Args } from './types';

export function callCount(tool: AgentTool, args: Args): number {
  if (!tool.affects) return 1;
  const n = tool.affects(args);
  return typeof n === 'number' && Number.isFinite(n) ? Math.max(1, Math.trunc(n)) : 1;
}

export function isCountingChange(tool: AgentTool): boolean {
  return !tool.endsTurn && tool.name !== 'navigate' && !tool.name.startsWith('list_') && !tool.name.startsWith('get_');
}

export function needsConfirmation(tool: AgentTool, args: Args, count: number, appliedSoFar: number): boolean {
  return (
    tool.risk === 'confirm' ||
    count > BULK_THRESHOLD ||
    (isCountingChange(tool) && appliedSoFar >= BULK_THRESHOLD) ||
    tool.needsConfirm?.(args) === true
  );
}

export function summaryOf(tool: AgentTool, args: Args): string {
  return tool.summarize ? tool.summarize(args) : `${tool.name}(${JSON.stringify(args)})`;
}

/** The amount the confirmation will name, when the tool names one. */
export function shownAmount(tool: AgentTool, args: Args): number | undefined {
  return tool.amount?.of(args);
}

/** The refusal of an approved call whose amount is no longer the one shown, or null. */
export function amountMoved(tool: AgentTool, args: Args, shown: number | undefined): string | null {
  if (!tool.amount || shown === undefined) return null;
  const now = tool.amount.of(args);
  if (now === shown) return null;
  const { unit } = tool.amount;
  return `the amount changed while the user was deciding: it is now ${now} ${unit}, not the ${shown} ${unit} shown; nothing was done, ask again with the new amount`;
}
