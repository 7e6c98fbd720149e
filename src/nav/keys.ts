import { IS_MAC } from '../platform/env';

/** Whether the page runs on a Mac; elsewhere the modifier is Ctrl. */
export { IS_MAC };

export const modKeyShortcut = (key: string) => `${IS_MAC ? 'Meta' : 'Control'}+${key}`;
