import { IS_BETA } from './layout';

export const BRAND_NAME = 'velmarind';
export const BETA_LABEL = 'Beta';
export const BRAND_LABEL = IS_BETA ? `${BRAND_NAME} ${BETA_LABEL}` : BRAND_NAME;
