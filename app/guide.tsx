import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { GUIDE_LABEL } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => GUIDE_LABEL[l]} />;
}
