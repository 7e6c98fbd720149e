/** What the about screen shows of this build: its version and its makers. */
import { version } from '../../../package.json';
import { BUILD_SETTINGS, type Maker } from '../../config/buildSettings';

export const APP_VERSION: string = version;

/** The people and studios behind the product, as the build names them. */
export const MAKERS: readonly Maker[] = BUILD_SETTINGS.makers;
