/** The captcha: the hosted captcha page in a frame, feeding tokens to the requests that need one. */
import { useEffect, useRef } from 'react';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { holdRoute } from '../../nav/routeHold';
import { startCaptchaController } from './captchaController';
import { captchaPageUrl } from './captchaMessages';

// Everything the vendor's widget needs, but no way to move the window off the
// interface (top navigation), with or without a press in the frame.
const CAPTCHA_FRAME_SANDBOX = 'allow-scripts allow-same-origin allow-forms allow-popups allow-popups-to-escape-sandbox';

export function captchaPageAddress(): string {
  return BUILD_SETTINGS.webAppOrigin + BUILD_SETTINGS.captchaPagePath;
}

export function TurnstileWidget({ siteKey, theme, onFailedChange }: { siteKey: string; theme: 'light' | 'dark'; onFailedChange: (failed: boolean) => void }) {
  const frame = useRef<HTMLIFrameElement>(null);
  const src = captchaPageUrl(captchaPageAddress(), siteKey, theme);
  const pageOrigin = new URL(src).origin;
  const report = useRef(onFailedChange);
  report.current = onFailedChange;

  // The framed page shares the window's history: its back must not move the screen it sits on.
  useEffect(() => holdRoute(), []);

  useEffect(() => {
    const controller = startCaptchaController({
      pageOrigin,
      frameWindow: () => frame.current?.contentWindow,
      onFailedChange: (failed) => report.current(failed),
    });
    return () => controller.dispose();
  }, [pageOrigin, src]);

  return (
    <iframe
      ref={frame}
      src={src}
      sandbox={CAPTCHA_FRAME_SANDBOX}
      title="Turnstile"
      data-testid="captcha-frame"
      style={{ border: 'none', width: '100%', height: 72, display: 'block', colorScheme: 'normal' }}
    />
  );
}
