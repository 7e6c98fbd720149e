import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

/**
 * The deployment values the interface needs, read from the same build
 * settings file as the host (VELMARIND_BUILD_SETTINGS, else build-settings.json).
 * Every value here ends up in the shipped scripts, so only public values belong
 * in that file.
 */
export function interfaceBuildSettings(root: string): Record<string, unknown> {
  const file = process.env.VELMARIND_BUILD_SETTINGS ?? resolve(root, 'build-settings.json');
  const all = JSON.parse(readFileSync(file, 'utf8')) as Record<string, unknown>;
  const keys = [
    'backendOrigin', 'backendPublishableKey', 'webAppOrigin', 'captchaPagePath', 'captchaSiteKey',
    'modelApiOrigin', 'modelKeyPage', 'modelApiSiteUrl', 'googleAccountsOrigin', 'googleApiOrigin',
    'googleOAuthTokenOrigin', 'googleClientIdDesktop', 'dohResolver', 'webPushPublicKey', 'crashReportDsn',
    'websiteOrigin', 'privacyUrl', 'termsUrl', 'refundUrl', 'supportEmail', 'makers',
  ];
  return Object.fromEntries(keys.filter((k) => k in all).map((k) => [k, all[k]]));
}

export function buildSettingsDefine(root: string): Record<string, string> {
  return { __VELMARIND_BUILD_SETTINGS__: JSON.stringify(interfaceBuildSettings(root)) };
}
