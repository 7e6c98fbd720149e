import { create } from 'zustand';

/** Whether the command palette is open; the search button and Ctrl K open it. */
export const useCommandPaletteStore = create<{ open: boolean; setOpen(open: boolean): void }>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
