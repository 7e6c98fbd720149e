import { FormPlaceholder } from '../../src/nav/ScreenPlaceholder';
import { NEW_ITEM_LABEL } from '../../src/nav/nav.texts';

export default function Screen() {
  return <FormPlaceholder title={(l) => NEW_ITEM_LABEL[l].tasks} />;
}
