import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { ACCOUNT_LABEL } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => ACCOUNT_LABEL[l]} />;
}
