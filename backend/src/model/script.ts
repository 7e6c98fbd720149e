/**
 * What a scripted turn of the model stand-in sends: streamed pieces in
 * order, or a plain HTTP failure.
 */

export type ScriptStep =
  | { text: string }
  | { call: { index?: number; id?: string; name?: string; arguments?: string } }
  | { error: { code?: number; message?: string } }
  | { comment: string }
  | { delay: number }
  /** Raw text written to the stream as it stands (split characters, odd lines). */
  | { raw: string | Uint8Array }
  /** Drops the connection at this point. */
  | { disconnect: true };

export type ScriptedTurn =
  | { steps: ScriptStep[]; /** Leave out the closing "[DONE]". */ noDone?: boolean }
  | { status: number; body?: unknown };

export const textTurn = (text: string): ScriptedTurn => ({ steps: [{ text }] });

export const callTurn = (...calls: { id?: string; name: string; arguments?: unknown }[]): ScriptedTurn => ({
  steps: calls.map((c, index) => ({
    call: {
      index,
      id: c.id ?? `call_${index}_${c.name}`,
      name: c.name,
      arguments: typeof c.arguments === 'string' ? c.arguments : JSON.stringify(c.arguments ?? {}),
    },
  })),
});
