import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { BOTTOM_LABELS } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => BOTTOM_LABELS[l].profile} />;
}
