/**
 * Browser benchmarks run in the full Chromium browser, as their earlier
 * figures did; the scenarios use the lighter headless shell when it is there.
 * VELMARIND_CHROMIUM still picks another binary.
 */
export const browserBenchEnv = { VELMARIND_CHROMIUM: process.env.VELMARIND_CHROMIUM ?? '/usr/bin/chromium' };
