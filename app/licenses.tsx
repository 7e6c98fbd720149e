import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { LICENSES_LABEL } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => LICENSES_LABEL[l]} />;
}
