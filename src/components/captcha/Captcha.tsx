/** The captcha row of the account forms; nothing when the build has no site key. */
import { useState } from 'react';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { ErrorBox } from '../auth/parts';
import { plainButton } from '../motion';
import { Functional, resolveTheme, useOsDark } from '../tokens';
import { useLocale, useTheme } from '../useFrameSettings';
import { CAPTCHA_TEXTS } from './captcha.texts';
import { TurnstileWidget } from './TurnstileWidget';

export function Captcha() {
  const locale = useLocale();
  const theme = useTheme();
  useOsDark();
  const [failed, setFailed] = useState(false);
  const [generation, setGeneration] = useState(0);
  const siteKey = BUILD_SETTINGS.captchaSiteKey;
  if (!siteKey) return null;
  const texts = CAPTCHA_TEXTS[locale];
  return (
    <div data-testid="captcha-row" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <TurnstileWidget key={generation} siteKey={siteKey} theme={resolveTheme(theme) === 'light' ? 'light' : 'dark'} onFailedChange={setFailed} />
      {failed ? (
        <ErrorBox testId="captcha-failed">
          {texts.failed}{' '}
          <button
            type="button"
            onClick={() => {
              setFailed(false);
              setGeneration((g) => g + 1);
            }}
            style={{ ...plainButton, display: 'inline', fontSize: 13, lineHeight: '18px', fontWeight: 600, textDecoration: 'underline', color: Functional.danger }}
          >
            {texts.retry}
          </button>
        </ErrorBox>
      ) : null}
    </div>
  );
}
