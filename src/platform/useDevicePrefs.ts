/**
 * The device preferences the screens watch: font preset, time format and
 * crash reports. Loaded once at start; each setter writes storage first and
 * then the state, so every subscriber re-renders.
 */
import { create } from 'zustand';
import { readFontPreset, type FontPreset } from '../components/tokens/fonts';
import { parseCrashReports, parseTimeFormat, type TimeFormat } from './devicePrefs';
import { readLocal, writeLocal } from './localStore';
import { PREF_KEYS } from './prefs';

interface DevicePrefsState {
  font: FontPreset;
  timeFormat: TimeFormat;
  crashReports: boolean;
  setFont(font: FontPreset): void;
  setTimeFormat(format: TimeFormat): void;
  setCrashReports(on: boolean): void;
}

export const useDevicePrefs = create<DevicePrefsState>((set) => ({
  font: readFontPreset(),
  timeFormat: parseTimeFormat(readLocal(PREF_KEYS.timeFormat)),
  crashReports: parseCrashReports(readLocal(PREF_KEYS.crashReports)),
  setFont(font) {
    writeLocal(PREF_KEYS.fontPreset, font);
    set({ font });
  },
  setTimeFormat(timeFormat) {
    writeLocal(PREF_KEYS.timeFormat, timeFormat);
    set({ timeFormat });
  },
  setCrashReports(on) {
    writeLocal(PREF_KEYS.crashReports, on ? 'on' : 'off');
    set({ crashReports: on });
  },
}));
