import { ScreenPlaceholder } from '../../../src/nav/ScreenPlaceholder';
import { ITEM_LABEL } from '../../../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => ITEM_LABEL[l].goals} />;
}
