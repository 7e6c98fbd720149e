/** Test support: the tools on a fresh loaded store, called as the loop calls them. */
import { beforeEach } from 'vitest';
import { loadedStoreEachTest, type Harness } from '../../store/storeHarness';
import { prepareArgs, runAgent } from '../engine/loop';
import type { Args, ConfirmRequest, ToolResult, TurnResult } from '../engine/types';
import { ALL_TOOLS, setToolStore, toolByName } from './index';

/** Gives each test its own loaded store, bound to the tools. */
export function useToolStore(): () => Harness {
  let h: Harness;
  loadedStoreEachTest((next) => (h = next));
  beforeEach(() => setToolStore(h.store));
  return () => h;
}

/** Runs a tool on validated, converted and checked arguments, as the loop would, without asking. */
export function callTool(name: string, raw: Args): ToolResult {
  const tool = toolByName(name)!;
  const { args, refusal } = prepareArgs(tool, raw);
  return refusal === null ? tool.run(args) : { ok: false, error: refusal };
}

export interface ModelCall {
  result: ToolResult;
  /** The confirmations the user was asked for. */
  asked: ConfirmRequest[];
}

/** Sends one call through the agent's loop as a model would; `approve` answers any confirmation. */
export async function callAsModel(name: string, raw: Args, approve: boolean | ((request: ConfirmRequest) => boolean) = true): Promise<ModelCall> {
  const turns: TurnResult[] = [
    { content: '', toolCalls: [{ id: 'call-1', type: 'function', function: { name, arguments: JSON.stringify(raw) } }], error: null },
    { content: 'Done.', toolCalls: [], error: null },
  ];
  const asked: ConfirmRequest[] = [];
  let result: ToolResult | undefined;
  await runAgent([{ role: 'user', content: 'go' }], {
    apiKey: 'sk-test',
    model: 'test/model',
    tools: ALL_TOOLS,
    signal: new AbortController().signal,
    confirm: async (request) => {
      asked.push(request);
      return typeof approve === 'function' ? approve(request) : approve;
    },
    onEvent: (event) => {
      if (event.type === 'tool') result = event.result;
    },
    runTurn: async () => turns.shift()!,
  });
  return { result: result!, asked };
}
