/**
 * The frame's parts around the current screen. Each is an empty stand-in
 * until its own module lands, with the properties the root layout passes.
 */

export { Sidebar } from '../nav/Sidebar';
export { TitleBar } from '../nav/TitleBar';
export { RouteTransition } from '../nav/RouteTransition';
export { OverlaySlot } from '../nav/OverlaySlot';
export { CommandPalette } from '../nav/palette/CommandPalette';
export { ShortcutsHost } from '../nav/ShortcutsHost';

export { UpdateCard } from '../components/UpdateCard/UpdateCard';
export { GoogleAutoPull } from '../calendar/autoPull';

export { RootCoach } from '../tour/coach/RootCoach';
export { TourStart } from '../tour/TourStart';

export { Welcome } from '../onboarding/welcome/Welcome';
