import { ScreenPlaceholder } from '../src/nav/ScreenPlaceholder';
import { ARCHIVE_LABEL } from '../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => ARCHIVE_LABEL[l]} />;
}
