/**
 * What one framed captcha does with the page's messages: hand tokens to the
 * waiting requests, fail them all when the page errs or stays silent, and ask
 * the page for a fresh widget each time a token is taken.
 */
import { createTokenSlot, provideCaptcha, type TokenSlot } from '../../auth';
import { CAPTCHA_LOAD_TIMEOUT_MS, isFromCaptchaFrame, parseCaptchaMessage } from './captchaMessages';

export interface CaptchaControllerOptions {
  pageOrigin: string;
  frameWindow(): Window | null | undefined;
  onFailedChange(failed: boolean): void;
  /** The window whose messages are read; the global one by default. */
  host?: Pick<Window, 'addEventListener' | 'removeEventListener'>;
}

export interface CaptchaController {
  slot: TokenSlot;
  dispose(): void;
}

export function startCaptchaController(options: CaptchaControllerOptions): CaptchaController {
  const { pageOrigin, frameWindow, onFailedChange } = options;
  const host = options.host ?? window;
  const slot = createTokenSlot(() => {
    // Only the page's origin may receive the request for a new widget.
    frameWindow()?.postMessage({ type: 'turnstile-reset' }, pageOrigin);
  });
  const fail = () => {
    slot.fail();
    onFailedChange(true);
  };
  let timer: ReturnType<typeof setTimeout> | null = setTimeout(() => {
    timer = null;
    fail();
  }, CAPTCHA_LOAD_TIMEOUT_MS);
  const stopTimer = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };

  const listener = (event: MessageEvent) => {
    if (!isFromCaptchaFrame(event, pageOrigin, frameWindow())) return;
    const message = parseCaptchaMessage(event.data);
    if (!message) return;
    stopTimer();
    switch (message.event) {
      case 'token':
        slot.put(message.token);
        onFailedChange(false);
        break;
      case 'error':
        fail();
        break;
      case 'expired':
        slot.expire();
        break;
      default:
        break;
    }
  };
  host.addEventListener('message', listener as EventListener);
  const withdraw = provideCaptcha(() => slot.take());

  return {
    slot,
    dispose() {
      stopTimer();
      host.removeEventListener('message', listener as EventListener);
      withdraw();
      slot.fail();
    },
  };
}
