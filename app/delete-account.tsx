import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { DELETE_ACCOUNT_LABEL } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => DELETE_ACCOUNT_LABEL[l]} />;
}
