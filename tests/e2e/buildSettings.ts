/** The addresses the built interface was given (build-settings.json), which scenarios forward to stand-ins. */
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const file = process.env.VELMARIND_BUILD_SETTINGS ?? resolve(import.meta.dirname, '../../build-settings.json');
const raw = JSON.parse(readFileSync(file, 'utf8')) as {
  backendOrigin: string;
  backendPublishableKey: string;
  webAppOrigin: string;
  captchaPagePath: string;
  modelApiOrigin: string;
  googleAccountsOrigin: string;
  googleApiOrigin: string;
  googleOAuthTokenOrigin: string;
  googleClientIdDesktop: string;
  makers: { name: string; profilePage: string }[];
};

export const BUILD = {
  backendOrigin: raw.backendOrigin,
  publishableKey: raw.backendPublishableKey,
  webAppOrigin: raw.webAppOrigin,
  captchaPagePath: raw.captchaPagePath,
  modelApiOrigin: raw.modelApiOrigin,
  googleAccountsOrigin: raw.googleAccountsOrigin,
  googleApiOrigin: raw.googleApiOrigin,
  googleOAuthTokenOrigin: raw.googleOAuthTokenOrigin,
  googleClientIdDesktop: raw.googleClientIdDesktop,
  makers: raw.makers,
};
