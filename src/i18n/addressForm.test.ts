import { describe, expect, it } from 'vitest';
import { LOCALES, type Locale } from './locale';
import { TEXT_TABLES } from './textTables.testing';

// Values a text function is called with to see the words around its placeholders.
const SAMPLE_ARGUMENTS: readonly unknown[] = [1, 2, 5, 'Ab'];

/** Every text under `value` with its key path; functions are called with sample arguments. */
function textsOf(value: unknown, path: string): [string, string][] {
  if (typeof value === 'string') return [[path, value]];
  if (typeof value === 'function') {
    const results = SAMPLE_ARGUMENTS.flatMap((sample) => {
      try {
        return [(value as (...args: unknown[]) => unknown)(...Array.from({ length: value.length }, () => sample))];
      } catch {
        return [];
      }
    });
    return results.flatMap((result) => textsOf(result, `${path}()`));
  }
  if (Array.isArray(value)) return value.flatMap((item, i) => textsOf(item, `${path}[${i}]`));
  if (value && typeof value === 'object') return Object.entries(value).flatMap(([key, item]) => textsOf(item, `${path}.${key}`));
  return [];
}

/** Whole words only; `\b` does not know Cyrillic or accented letters. */
const words = (list: string, flags = 'iu') => new RegExp(`(?<!\\p{L})(?:${list})(?!\\p{L})`, flags);
/** Words that open the text or a sentence inside it. */
const sentenceStart = (list: string) => new RegExp(`(?:^|[.!?:;]\\s+)(?:${list})(?!\\p{L})`, 'u');

/**
 * Per locale, what gives away the register the interface does not use there:
 * Russian, Ukrainian and French speak to the user formally, German, Spanish
 * and Romanian informally.
 */
const OTHER_REGISTER: Partial<Record<Locale, readonly [string, RegExp][]>> = {
  ru: [
    ['ты and its forms', words('ты|тебя|тебе|тобой|тобою|твой|твоя|твоё|твое|твои|твоего|твоей|твоему|твоим|твоих|твоими|твою|твоём|твоем')],
    ['a verb in the second person singular', /(?<!\p{L})(?!лишь(?!\p{L}))\p{L}+(?:ешь|ёшь|ишь)(?:ся)?(?!\p{L})/iu],
    [
      'an imperative without -те',
      words(
        'войди|добавь|добавляй|переименовывай|перекрашивай|скрывай|выбери|открой|отметь|запиши|загляни|начни|спланируй|' +
          'подведи|удели|оглянись|посмотри|продолжи|продолжай|доведи|заверши|двигайся|останавливайся|финишируй|реши',
      ),
    ],
  ],
  uk: [
    ['ти and its forms', words('ти|тебе|тобі|тобою|твій|твоя|твоє|твої|твого|твоєї|твоєму|твоїй|твоїм|твоїх|твоїми|твою')],
    ['a verb in the second person singular', /(?<!\p{L})(?!(?:лиш|кеш)(?!\p{L}))\p{L}+(?:еш|єш|иш|їш)(?:ся)?(?!\p{L})/iu],
    [
      'an imperative without -іть/-те',
      words(
        'увійди|додай|додавай|перейменовуй|перефарбовуй|приховуй|обери|відкрий|відміть|запиши|зазирни|почни|сплануй|' +
          'підсумуй|приділи|озирнися|поглянь|продовж|продовжуй|доведи|заверши|рухайся|зупиняйся|фінішуй|виріши',
      ),
    ],
  ],
  fr: [
    ['tu and its forms', words('tu|toi|ton|ta|tes|te')],
    ['tu elided', /(?<!\p{L})t[’'](?=\p{L})/iu],
    ['an imperative of tu with a pronoun after it', /\p{L}e-(?:le|la|les|lui|moi|en|y)(?!\p{L})/u],
    [
      'an imperative of tu',
      sentenceStart('Ajoute|Coche|Planifie|Ouvre|Repasse|Redémarre|Termine|Boucle|Choisis|Prends|Reprends|Vois|Finis|Va'),
    ],
  ],
  de: [['Sie and its forms inside a sentence', /(?<=[^\s.!?:„"«(–—]\s+)(?:Sie|Ihnen|Ihre?[mnrs]?)(?!\p{L})/u]],
  es: [['usted and its forms', words('usted|ustedes|ud\\.|uds\\.')]],
  ro: [['dumneavoastră and vă', words('dumneavoastră|dvs\\.?|vă|v-|voastră|vostru|voștri|voastre')]],
};

const localesWithRules = LOCALES.filter((locale) => OTHER_REGISTER[locale]);

describe('form of address', () => {
  it.each(localesWithRules)('%s addresses the user in one register everywhere', (locale) => {
    const offending = TEXT_TABLES.flatMap(([name, table]) => textsOf(table[locale], name)).flatMap(([path, text]) =>
      (OTHER_REGISTER[locale] ?? []).filter(([, pattern]) => pattern.test(text)).map(([what]) => `${path} (${what}): ${text}`),
    );
    expect([...new Set(offending)]).toEqual([]);
  });

  it.each<[Locale, string, boolean]>([
    ['ru', 'Войдите, чтобы синхронизировать ваши данные', false],
    ['ru', 'Войди, чтобы синхронизировать данные', true],
    ['ru', 'Как к тебе обращаться?', true],
    ['ru', 'Уделишь минуту плану?', true],
    ['ru', 'Это лишь начало', false],
    ['uk', 'Увійдіть, щоб синхронізувати ваші дані', false],
    ['uk', 'Закриєш сьогодні?', true],
    ['uk', 'План і серії там само, де ти їх залишив.', true],
    ['fr', 'Connectez-vous pour synchroniser vos données', false],
    ['fr', 'Connecte-toi pour synchroniser tes données', true],
    ['fr', 'Ta journée t’attend', true],
    ['fr', 'Comment t’appeler ?', true],
    ['fr', 'Il s’agit d’un test. C’est tout', false],
    ['fr', 'Qu’avez-vous fait ? Notez-le tant que c’est frais.', false],
    ['fr', 'Note-le tant que c’est frais.', true],
    ['fr', 'Une tâche ou une habitude suffit. Reprends là où tu étais', true],
    ['fr', 'Un contenu intéressant', false],
    ['de', 'Sie stärkt einen Bereich und deine Statistik', false],
    ['de', 'Melden Sie sich an, um Ihre Daten abzugleichen', true],
    ['es', 'Inicia sesión para sincronizar tus datos', false],
    ['es', 'Puede usted iniciar sesión', true],
    ['ro', 'Poți închide fila și te poți întoarce', false],
    ['ro', 'Vă puteți conecta oricând', true],
  ])('in %s, "%s" is flagged: %s', (locale, text, flagged) => {
    expect((OTHER_REGISTER[locale] ?? []).some(([, pattern]) => pattern.test(text))).toBe(flagged);
  });
});
