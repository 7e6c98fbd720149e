import { FLAG_FAMILY, SYSTEM_STACK } from './tokens';

/** A language's flag, in the flag face the app serves: a desktop may have no emoji font of its own. */
export function LocaleFlag({ flag, size, lineHeight }: { flag: string; size: number; lineHeight: number }) {
  return (
    <span aria-hidden style={{ fontFamily: `'${FLAG_FAMILY}', ${SYSTEM_STACK}`, fontSize: size, lineHeight: `${lineHeight}px` }}>
      {flag}
    </span>
  );
}
