import type { Locale } from './locale';

/**
 * The shape every locale of a text table must have: the English entry's
 * structure with each text widened to `string` (functions keep their
 * signature, lists their element shape).
 */
export type TextShape<T> = T extends string
  ? string
  : T extends number
    ? number
    : T extends boolean
      ? boolean
      : T extends (...args: infer A) => infer R
        ? (...args: A) => TextShape<R>
        : T extends readonly (infer U)[]
          ? readonly TextShape<U>[]
          : T extends object
            ? { readonly [K in keyof T]: TextShape<T[K]> }
            : T;

export type TextTable<T> = Readonly<Record<Locale, T>>;

/**
 * Declares a text table: English first, the six other locales with exactly
 * its keys (a missing or extra key fails the type check). Component tables
 * live in a `*.texts.ts` file beside their component so that the locale test
 * walks them too.
 */
export function defineTexts<const T>(
  table: { readonly en: T } & { readonly [L in Exclude<Locale, 'en'>]: TextShape<T> },
): TextTable<TextShape<T>> {
  return table as unknown as TextTable<TextShape<T>>;
}
