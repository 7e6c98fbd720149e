/** Test support: the tools on a fresh loaded store, called as the loop calls them. */
import { beforeEach } from 'vitest';
import { loadedStoreEachTest, type Harness } from '../../store/storeHarness';
import { utcArgs } from '../engine/time';
import type { Args, ToolResult } from '../engine/types';
import { validate } from '../engine/validate';
import { setToolStore, toolByName } from './index';

/** Gives each test its own loaded store, bound to the tools. */
export function useToolStore(): () => Harness {
  let h: Harness;
  loadedStoreEachTest((next) => (h = next));
  beforeEach(() => setToolStore(h.store));
  return () => h;
}

/** Runs a tool on validated and converted arguments, as the loop would. */
export function callTool(name: string, raw: Args): ToolResult {
  const tool = toolByName(name)!;
  const checked = validate(tool.schema, raw);
  if (!checked.ok) return { ok: false, error: checked.error };
  return tool.run(utcArgs(checked.value));
}
