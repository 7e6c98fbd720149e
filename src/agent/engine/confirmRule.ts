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
