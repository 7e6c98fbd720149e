/** Ties the welcome wizard, the tour-start dialog and the settings screen's guide rows together. */
import { create } from 'zustand';
import { setOnboardingSeen } from '../platform/devicePrefs';
import { useTourStore } from '../tour/tourStore';

export interface OnboardingState {
  welcomeOpen: boolean;
  tourStartOpen: boolean;
  /** Ends a running tour first: the wizard replaces the frame the tour points into. */
  openWelcome(): void;
  /** Marks the wizard seen and hands over to the tour-start dialog in one change. */
  closeWelcome(): void;
  openTourStart(): void;
  closeTourStart(): void;
}

export const useOnboardingStore = create<OnboardingState>()((set) => ({
  welcomeOpen: false,
  tourStartOpen: false,
  openWelcome() {
    useTourStore.getState().end();
    set({ welcomeOpen: true });
  },
  closeWelcome() {
    setOnboardingSeen(true);
    set({ welcomeOpen: false, tourStartOpen: true });
  },
  openTourStart() {
    set({ tourStartOpen: true });
  },
  closeTourStart() {
    set({ tourStartOpen: false });
  },
}));
