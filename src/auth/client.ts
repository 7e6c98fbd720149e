import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { detectKestrin } from '../platform/isKestrin';
import { backendSettings } from './settings';
import { sessionStorageAdapter } from './sessionStorage';

let shared: SupabaseClient | null = null;
let recoveryCount = 0;

function requireSettings() {
  const settings = backendSettings();
  if (!settings?.backendPublishableKey) throw new Error('the backend is not configured');
  return settings;
}

/** The one backend client of the program, made on first use. */
export function getSupabase(): SupabaseClient {
  if (shared) return shared;
  const settings = requireSettings();
  shared = createClient(settings.backendOrigin, settings.backendPublishableKey, {
    auth: {
      ...(detectKestrin() ? { storage: sessionStorageAdapter } : {}),
      autoRefreshToken: true,
      persistSession: true,
      detectSessionInUrl: false,
    },
  });
  return shared;
}

/** A throw-away client with a session of its own that is never stored. */
export function createRecoveryClient(): SupabaseClient {
  const settings = requireSettings();
  return createClient(settings.backendOrigin, settings.backendPublishableKey, {
    auth: {
      persistSession: false,
      autoRefreshToken: false,
      detectSessionInUrl: false,
      storageKey: `velmarind-recovery-${recoveryCount++}`,
    },
  });
}

/** Signs a throw-away client out locally; errors do not matter any more. */
export async function releaseClient(client: SupabaseClient): Promise<void> {
  try {
    await client.auth.signOut({ scope: 'local' });
  } catch {
    // released all the same
  }
  try {
    await client.removeAllChannels();
  } catch {
    // nothing was open
  }
}

/** Forgets the shared client; for tests that change the settings. */
export function resetSupabaseForTests(): void {
  shared = null;
  recoveryCount = 0;
}
