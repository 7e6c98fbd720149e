import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { NAV_LABELS } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => NAV_LABELS[l].agent} />;
}
