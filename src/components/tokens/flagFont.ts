/** The face the interface draws the language flags in, served with the app (see scripts/vite-plugins.ts). */
export const FLAG_FAMILY = 'VelmarindFlags';
