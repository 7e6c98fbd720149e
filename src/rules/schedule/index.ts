// The pure arithmetic of the schedule: day items, chip geometry, lanes, gestures, navigation.
export * from './constants';
export * from './types';
export * from './dayItems';
export * from './geometry';
export * from './gestures';
export * from './navigation';
export * from './durations';
