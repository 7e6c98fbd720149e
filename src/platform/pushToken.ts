/** Services of the mobile builds; nothing to do on the desktop. */

export function startPushTokenSync(): () => void {
  return () => {};
}

export async function unregisterPushToken(): Promise<void> {}

export function registeredPushToken(): string | null {
  return null;
}

export type HapticKind = 'light' | 'medium' | 'heavy' | 'success' | 'warning' | 'error' | 'selection';

export function haptic(_kind: HapticKind): void {}
