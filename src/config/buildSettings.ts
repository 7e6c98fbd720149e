/** Deployment values of this build (build-settings.json), fixed when the interface is built. */
export interface BuildSettings {
  backendOrigin: string;
  backendPublishableKey: string;
  webAppOrigin: string;
  captchaPagePath: string;
  captchaSiteKey: string;
  modelApiOrigin: string;
  modelKeyPage: string;
  modelApiSiteUrl: string;
  googleAccountsOrigin: string;
  googleApiOrigin: string;
  googleOAuthTokenOrigin: string;
  googleClientIdDesktop: string;
  dohResolver: string;
  webPushPublicKey: string;
  crashReportDsn: string;
  websiteOrigin: string;
  privacyUrl: string;
  termsUrl: string;
  refundUrl: string;
  supportEmail: string;
  makers: Maker[];
}

/** One of the people or studios behind the product: a display name and a profile page. */
export interface Maker {
  name: string;
  profilePage: string;
}

declare const __VELMARIND_BUILD_SETTINGS__: Partial<BuildSettings>;

const text = (v: unknown): string => (typeof v === 'string' ? v : '');

function makers(v: unknown): Maker[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((m: unknown) => {
    if (!m || typeof m !== 'object') return [];
    const { name, profilePage } = m as Record<string, unknown>;
    return typeof name === 'string' && name.trim() !== '' && typeof profilePage === 'string' && profilePage !== '' ? [{ name: name.trim(), profilePage }] : [];
  });
}

export function readBuildSettings(raw: Partial<BuildSettings>): BuildSettings {
  return {
    backendOrigin: text(raw.backendOrigin),
    backendPublishableKey: text(raw.backendPublishableKey),
    webAppOrigin: text(raw.webAppOrigin),
    captchaPagePath: text(raw.captchaPagePath),
    captchaSiteKey: text(raw.captchaSiteKey),
    modelApiOrigin: text(raw.modelApiOrigin),
    modelKeyPage: text(raw.modelKeyPage),
    modelApiSiteUrl: text(raw.modelApiSiteUrl),
    googleAccountsOrigin: text(raw.googleAccountsOrigin),
    googleApiOrigin: text(raw.googleApiOrigin),
    googleOAuthTokenOrigin: text(raw.googleOAuthTokenOrigin),
    googleClientIdDesktop: text(raw.googleClientIdDesktop),
    dohResolver: text(raw.dohResolver),
    webPushPublicKey: text(raw.webPushPublicKey),
    crashReportDsn: text(raw.crashReportDsn),
    websiteOrigin: text(raw.websiteOrigin),
    privacyUrl: text(raw.privacyUrl),
    termsUrl: text(raw.termsUrl),
    refundUrl: text(raw.refundUrl),
    supportEmail: text(raw.supportEmail),
    makers: makers(raw.makers),
  };
}

export const BUILD_SETTINGS: BuildSettings = readBuildSettings(
  typeof __VELMARIND_BUILD_SETTINGS__ === 'object' && __VELMARIND_BUILD_SETTINGS__ !== null ? __VELMARIND_BUILD_SETTINGS__ : {},
);
