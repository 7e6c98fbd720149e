import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { SPHERES_LABEL } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => SPHERES_LABEL[l]} />;
}
