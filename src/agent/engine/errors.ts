/** Failures of a request to the model service, sorted into the kinds the agent store words for the user. */

export type AgentErrorKind =
  | 'aborted'
  | 'network'
  | 'auth'
  | 'credit'
  | 'rate_limit'
  | 'server'
  | 'model'
  | 'data_policy'
  | 'malformed';

export class AgentError extends Error {
  override readonly name = 'AgentError';
  constructor(
    readonly kind: AgentErrorKind,
    readonly status: number,
    message: string,
  ) {
    super(message);
  }
}

export function kindForStatus(status: number): AgentErrorKind {
  if (status === 401 || status === 403) return 'auth';
  if (status === 402) return 'credit';
  if (status === 429) return 'rate_limit';
  return 'server';
}

export function kindForError(status: number, message: string): AgentErrorKind {
  const lower = message.toLowerCase();
  if (lower.includes('data policy')) return 'data_policy';
  if (status === 404 || lower.includes('not a valid model')) return 'model';
  return kindForStatus(status);
}

export const isAgentError = (e: unknown): e is AgentError => e instanceof AgentError;
