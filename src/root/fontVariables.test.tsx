// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { expect, it } from 'vitest';
import { fontStacks } from '../components/tokens/fonts';
import { useDevicePrefs } from '../platform/useDevicePrefs';
import { useFontPresetVariables } from './fontVariables';

const sans = () => document.documentElement.style.getPropertyValue('--velmarind-font-sans');
const display = () => document.documentElement.style.getPropertyValue('--velmarind-font-display');

it('a newly chosen font preset restyles at once, without a reload', () => {
  renderHook(() => useFontPresetVariables());
  expect(sans()).toBe(fontStacks('geist').sans);
  act(() => useDevicePrefs.getState().setFont('unbounded-onest'));
  expect([sans(), display()]).toEqual([fontStacks('unbounded-onest').sans, fontStacks('unbounded-onest').display]);
  act(() => useDevicePrefs.getState().setFont('system'));
  expect(sans()).toBe(fontStacks('system').sans);
});
