import { CaptchaError } from './errors';

export type CaptchaProvider = () => Promise<string | undefined> | string | undefined;

const providers: CaptchaProvider[] = [];

/** Puts a provider on top of the stack; returns its remover. */
export function provideCaptcha(provider: CaptchaProvider): () => void {
  providers.push(provider);
  return () => {
    const at = providers.lastIndexOf(provider);
    if (at >= 0) providers.splice(at, 1);
  };
}

/** A token from the top provider, or none when no captcha is on screen. */
export async function getCaptchaToken(): Promise<string | undefined> {
  const top = providers.at(-1);
  return top ? await top() : undefined;
}

export interface TokenSlot {
  put(token: string): void;
  fail(error?: Error): void;
  expire(): void;
  take(): Promise<string>;
}

/** One widget's token: at most one held token, at most one held failure, and waiters. */
export function createTokenSlot(onTaken: () => void): TokenSlot {
  let token: string | null = null;
  let failure: Error | null = null;
  let waiters: { resolve: (token: string) => void; reject: (error: Error) => void }[] = [];
  return {
    put(next) {
      failure = null;
      const waiter = waiters.shift();
      if (waiter) {
        waiter.resolve(next);
        onTaken();
      } else {
        token = next;
      }
    },
    fail(error = new CaptchaError()) {
      token = null;
      failure = error;
      const waiting = waiters;
      waiters = [];
      waiting.forEach((waiter) => waiter.reject(error));
    },
    expire() {
      token = null;
    },
    take() {
      if (token !== null) {
        const held = token;
        token = null;
        onTaken();
        return Promise.resolve(held);
      }
      if (failure) return Promise.reject(failure);
      return new Promise((resolve, reject) => waiters.push({ resolve, reject }));
    },
  };
}
