/** Deployment values the account needs; build settings, never code constants. */
export interface BackendSettings {
  /** Origin of the hosted backend, e.g. https://project.example.co. */
  backendOrigin: string;
  /** The backend's publishable key; without one, accounts and sync are off. */
  backendPublishableKey: string;
  /** DNS-over-HTTPS resolver of the sign-up e-mail check (JSON API). */
  dohResolver: string;
}

let current: BackendSettings | null = null;

/** Called once at start with the build's settings. */
export function configureBackend(settings: BackendSettings | null): void {
  current = settings;
}

export function backendSettings(): BackendSettings | null {
  return current;
}

export function isSyncConfigured(): boolean {
  return Boolean(current?.backendPublishableKey);
}
