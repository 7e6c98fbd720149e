/** The parts of a backend user the account reads. */
export interface BackendUserLike {
  app_metadata?: { providers?: unknown } | null;
  identities?: { provider: string }[] | null;
}

/** An account that has no e-mail and password identity. */
export function isPasswordless(user: BackendUserLike): boolean {
  const providers = user.app_metadata?.providers;
  if (Array.isArray(providers)) return !providers.includes('email');
  const identities = user.identities ?? [];
  return identities.length > 0 && !identities.some((identity) => identity.provider === 'email');
}
