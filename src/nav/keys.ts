/** Whether the page runs on a Mac; elsewhere the modifier is Ctrl. */
export const IS_MAC = typeof navigator !== 'undefined' && /Mac/i.test(navigator.platform);

export const modKeyShortcut = (key: string) => `${IS_MAC ? 'Meta' : 'Control'}+${key}`;
