import { ScreenPlaceholder } from '../../../../src/nav/ScreenPlaceholder';
import { STAGE_LABEL } from '../../../../src/nav/nav.texts';

export default function Screen() {
  return <ScreenPlaceholder title={(l) => STAGE_LABEL[l]} />;
}
