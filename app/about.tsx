import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { ABOUT_LABEL } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => ABOUT_LABEL[l]} />;
}
