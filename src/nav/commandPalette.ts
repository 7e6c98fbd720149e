import { create } from 'zustand';

/** Whether the command palette is open; the search button and Ctrl K open it. */
export const useCommandPalette = create<{ open: boolean; setOpen(open: boolean): void }>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));

/** Whether the keyboard shortcuts sheet is open. */
export const useShortcutsHelp = create<{ open: boolean; setOpen(open: boolean): void }>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
