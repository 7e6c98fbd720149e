/**
 * Pins the process time zone for a test file. Import it first so the zone is
 * set before any date is made; it throws when the runtime ignores the change,
 * so zone-dependent tests fail loudly instead of passing in the wrong zone.
 */
export function useZone(zone: string): void {
  process.env.TZ = zone;
  const seen = Intl.DateTimeFormat().resolvedOptions().timeZone;
  if (seen !== zone) throw new Error(`time zone ${zone} did not take effect (runtime reports ${seen})`);
}
