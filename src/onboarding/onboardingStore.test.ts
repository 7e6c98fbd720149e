// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { PREF_KEYS } from '../platform/prefs';
import { snapshotOf } from '../tour/engine';
import { tourSections } from '../tour/steps';
import { useTourStore } from '../tour/tourStore';
import { useOnboardingStore } from './onboardingStore';

afterEach(() => {
  localStorage.clear();
  useOnboardingStore.setState({ welcomeOpen: false, tourStartOpen: false });
});

describe('onboarding store', () => {
  it('closing the wizard stores the seen flag and opens the tour start in one change', () => {
    useOnboardingStore.getState().openWelcome();
    const changes: { welcomeOpen: boolean; tourStartOpen: boolean }[] = [];
    const stop = useOnboardingStore.subscribe(({ welcomeOpen, tourStartOpen }) => changes.push({ welcomeOpen, tourStartOpen }));
    useOnboardingStore.getState().closeWelcome();
    stop();
    expect(changes).toEqual([{ welcomeOpen: false, tourStartOpen: true }]);
    expect(localStorage.getItem(PREF_KEYS.onboardingSeen)).toBe('1');
  });

  it('opening the wizard writes no flag', () => {
    useOnboardingStore.getState().openWelcome();
    expect(useOnboardingStore.getState().welcomeOpen).toBe(true);
    expect(localStorage.getItem(PREF_KEYS.onboardingSeen)).toBeNull();
  });

  it('the tour-start dialog opens and closes on its own', () => {
    useOnboardingStore.getState().openTourStart();
    expect(useOnboardingStore.getState()).toMatchObject({ tourStartOpen: true, welcomeOpen: false });
    useOnboardingStore.getState().closeTourStart();
    expect(useOnboardingStore.getState().tourStartOpen).toBe(false);
  });
});

describe('opening the wizard while a tour runs', () => {
  it('ends the tour', () => {
    useTourStore.getState().start([...tourSections, 'finish'], snapshotOf({ tasks: [], goals: [], habits: [], blocks: [], rewards: [], stages: [] }), 'today');
    expect(useTourStore.getState().run).not.toBeNull();
    useOnboardingStore.getState().openWelcome();
    expect(useTourStore.getState().run).toBeNull();
    expect(useOnboardingStore.getState().welcomeOpen).toBe(true);
  });
});
