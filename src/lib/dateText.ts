/** Dates, weekdays and relative times as text in the seven locales. */
import type { Locale } from '../i18n/locale';
import { dateFromKey, parseDayKey, toDate, type Moment } from './dayKeys';
import { plural, pluralRo, type PluralForms } from './plural';

type Twelve = readonly [string, string, string, string, string, string, string, string, string, string, string, string];
type Seven = readonly [string, string, string, string, string, string, string];

/** Month names in the form that follows a day number ("10 марта", "10 mars"). */
const MONTHS_AFTER_DAY: Record<Locale, Twelve> = {
  en: ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'],
  ru: ['января', 'февраля', 'марта', 'апреля', 'мая', 'июня', 'июля', 'августа', 'сентября', 'октября', 'ноября', 'декабря'],
  uk: ['січня', 'лютого', 'березня', 'квітня', 'травня', 'червня', 'липня', 'серпня', 'вересня', 'жовтня', 'листопада', 'грудня'],
  ro: ['ianuarie', 'februarie', 'martie', 'aprilie', 'mai', 'iunie', 'iulie', 'august', 'septembrie', 'octombrie', 'noiembrie', 'decembrie'],
  de: ['Januar', 'Februar', 'März', 'April', 'Mai', 'Juni', 'Juli', 'August', 'September', 'Oktober', 'November', 'Dezember'],
  fr: ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'],
  es: ['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto', 'septiembre', 'octubre', 'noviembre', 'diciembre'],
};

/** Stand-alone month names for calendar headers. */
const MONTHS_NOMINATIVE: Record<Locale, Twelve> = {
  en: MONTHS_AFTER_DAY.en,
  ru: ['Январь', 'Февраль', 'Март', 'Апрель', 'Май', 'Июнь', 'Июль', 'Август', 'Сентябрь', 'Октябрь', 'Ноябрь', 'Декабрь'],
  uk: ['Січень', 'Лютий', 'Березень', 'Квітень', 'Травень', 'Червень', 'Липень', 'Серпень', 'Вересень', 'Жовтень', 'Листопад', 'Грудень'],
  ro: ['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August', 'Septembrie', 'Octombrie', 'Noiembrie', 'Decembrie'],
  de: MONTHS_AFTER_DAY.de,
  fr: ['Janvier', 'Février', 'Mars', 'Avril', 'Mai', 'Juin', 'Juillet', 'Août', 'Septembre', 'Octobre', 'Novembre', 'Décembre'],
  es: ['Enero', 'Febrero', 'Marzo', 'Abril', 'Mayo', 'Junio', 'Julio', 'Agosto', 'Septiembre', 'Octubre', 'Noviembre', 'Diciembre'],
};

/** Abbreviated months after a day number; points only where the language abbreviates. */
const MONTHS_ABBR: Record<Locale, Twelve> = {
  en: ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'],
  ru: ['янв.', 'февр.', 'мар.', 'апр.', 'мая', 'июн.', 'июл.', 'авг.', 'сент.', 'окт.', 'нояб.', 'дек.'],
  uk: ['січ.', 'лют.', 'бер.', 'квіт.', 'трав.', 'черв.', 'лип.', 'серп.', 'вер.', 'жовт.', 'лист.', 'груд.'],
  ro: ['ian.', 'feb.', 'mar.', 'apr.', 'mai', 'iun.', 'iul.', 'aug.', 'sept.', 'oct.', 'nov.', 'dec.'],
  de: ['Jan.', 'Feb.', 'März', 'Apr.', 'Mai', 'Juni', 'Juli', 'Aug.', 'Sept.', 'Okt.', 'Nov.', 'Dez.'],
  fr: ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'],
  es: ['ene', 'feb', 'mar', 'abr', 'may', 'jun', 'jul', 'ago', 'sept', 'oct', 'nov', 'dic'],
};

/** Weekday names, Monday first. */
const WEEKDAYS: Record<Locale, Seven> = {
  en: ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'],
  ru: ['Понедельник', 'Вторник', 'Среда', 'Четверг', 'Пятница', 'Суббота', 'Воскресенье'],
  uk: ['Понеділок', 'Вівторок', 'Середа', 'Четвер', 'Пʼятниця', 'Субота', 'Неділя'],
  ro: ['Luni', 'Marți', 'Miercuri', 'Joi', 'Vineri', 'Sâmbătă', 'Duminică'],
  de: ['Montag', 'Dienstag', 'Mittwoch', 'Donnerstag', 'Freitag', 'Samstag', 'Sonntag'],
  fr: ['lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi', 'dimanche'],
  es: ['lunes', 'martes', 'miércoles', 'jueves', 'viernes', 'sábado', 'domingo'],
};

const WEEKDAYS_SHORT: Record<Locale, Seven> = {
  en: ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'],
  ru: ['Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб', 'Вс'],
  uk: ['Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб', 'Нд'],
  ro: ['Lun', 'Mar', 'Mie', 'Joi', 'Vin', 'Sâm', 'Dum'],
  de: ['Mo', 'Di', 'Mi', 'Do', 'Fr', 'Sa', 'So'],
  fr: ['lun.', 'mar.', 'mer.', 'jeu.', 'ven.', 'sam.', 'dim.'],
  es: ['lun', 'mar', 'mié', 'jue', 'vie', 'sáb', 'dom'],
};

export const NO_DEADLINE: Record<Locale, string> = {
  en: 'No deadline',
  ru: 'Без срока',
  uk: 'Без терміну',
  ro: 'Fără termen',
  de: 'Keine Frist',
  fr: 'Sans échéance',
  es: 'Sin fecha límite',
};

function capitalise(text: string): string {
  return text.charAt(0).toLocaleUpperCase() + text.slice(1);
}

function dayMonth(day: number, month: string, locale: Locale): string {
  if (locale === 'de') return `${day}. ${month}`;
  if (locale === 'es') return `${day} de ${month}`;
  return `${day} ${month}`;
}

function dayMonthOfDate(date: Date, locale: Locale): string {
  return dayMonth(date.getDate(), MONTHS_AFTER_DAY[locale][date.getMonth()] ?? '', locale);
}

export function formatDateShort(moment: Moment, locale: Locale = 'en'): string {
  return dayMonthOfDate(toDate(moment), locale);
}

export function formatDateFull(moment: Moment, locale: Locale = 'en'): string {
  const date = toDate(moment);
  return `${dayMonthOfDate(date, locale)}${locale === 'es' ? ' de ' : ' '}${date.getFullYear()}`;
}

export function formatDueDate(moment: Moment, locale: Locale = 'en', now: Date = new Date()): string {
  return toDate(moment).getFullYear() === now.getFullYear()
    ? formatDateShort(moment, locale)
    : formatDateFull(moment, locale);
}

export function formatDayKeyShort(key: string, locale: Locale = 'en'): string {
  return dayMonthOfDate(dateFromKey(key), locale);
}

export function formatDayKeyAbbr(key: string, locale: Locale = 'en'): string {
  const date = dateFromKey(key);
  const abbr = MONTHS_ABBR[locale][date.getMonth()] ?? '';
  if (locale === 'es') return `${date.getDate()} ${abbr}`;
  return dayMonth(date.getDate(), abbr, locale);
}

export function formatDayKeyLong(key: string, locale: Locale = 'en'): string {
  const date = dateFromKey(key);
  const weekday = WEEKDAYS[locale][(date.getDay() + 6) % 7] ?? '';
  const rest = dayMonthOfDate(date, locale);
  if (locale === 'fr') return `${capitalise(weekday)} ${rest}`;
  if (locale === 'es') return `${capitalise(weekday)}, ${rest}`;
  return `${weekday}, ${rest}`;
}

export function formatMonthNom(monthIndex: number, locale: Locale = 'en'): string {
  return MONTHS_NOMINATIVE[locale][monthIndex] ?? '';
}

export function formatMonthAbbr(monthIndex: number, locale: Locale = 'en'): string {
  if (locale === 'fr') return capitalise(MONTHS_ABBR.fr[monthIndex] ?? '');
  return formatMonthNom(monthIndex, locale).slice(0, 3);
}

export function weekdayShort(index: number, locale: Locale = 'en'): string {
  return WEEKDAYS_SHORT[locale][index] ?? '';
}

/** "DD.MM.YYYY", with " HH:MM" when a time is given. */
export function formatRuDateTime(key: string, hm?: string | null): string {
  const [y, m, d] = key.split('-');
  const date = `${d}.${m}.${y}`;
  return hm ? `${date} ${hm}` : date;
}

const RU_DATE_TIME_RE = /^(\d{2})\.(\d{2})\.(\d{4})(?:(?:\s*,\s*|\s+)(\d{2}:\d{2}))?$/;

/** Reads "DD.MM.YYYY" with an optional "HH:MM"; the date is not checked against the calendar. */
export function parseRuDateTime(text: string): { dayKey: string; hm: string } | null {
  const match = RU_DATE_TIME_RE.exec(text.trim());
  if (!match) return null;
  return { dayKey: `${match[3]}-${match[2]}-${match[1]}`, hm: match[4] ?? '' };
}

const TYPED_DATE_RE = /^(\d{2})\.(\d{2})\.(\d{4})$/;

/** Exactly "DD.MM.YYYY" naming a real date, as a day key. */
export function parseTypedDate(text: string): string | null {
  const match = TYPED_DATE_RE.exec(text);
  if (!match) return null;
  return parseDayKey(`${match[3]}-${match[2]}-${match[1]}`);
}

const GREETINGS: Record<Locale, { morning: string; afternoon: string; evening: string; night: string }> = {
  en: { morning: 'Good morning', afternoon: 'Good afternoon', evening: 'Good evening', night: 'Good night' },
  ru: { morning: 'Доброе утро', afternoon: 'Добрый день', evening: 'Добрый вечер', night: 'Доброй ночи' },
  uk: { morning: 'Доброго ранку', afternoon: 'Добрий день', evening: 'Добрий вечір', night: 'Доброї ночі' },
  ro: { morning: 'Bună dimineața', afternoon: 'Bună ziua', evening: 'Bună seara', night: 'Noapte bună' },
  de: { morning: 'Guten Morgen', afternoon: 'Guten Tag', evening: 'Guten Abend', night: 'Gute Nacht' },
  fr: { morning: 'Bonjour', afternoon: 'Bon après-midi', evening: 'Bonsoir', night: 'Bonne nuit' },
  es: { morning: 'Buenos días', afternoon: 'Buenas tardes', evening: 'Buenas noches', night: 'Que descanses' },
};

export function greetingForNow(locale: Locale = 'en', now: Date = new Date()): string {
  const hour = now.getHours();
  const g = GREETINGS[locale];
  if (hour >= 4 && hour <= 11) return g.morning;
  if (hour >= 12 && hour <= 17) return g.afternoon;
  if (hour >= 18 && hour <= 22) return g.evening;
  return g.night;
}

const JUST_NOW: Record<Locale, string> = {
  en: 'just now',
  ru: 'только что',
  uk: 'щойно',
  ro: 'chiar acum',
  de: 'gerade eben',
  fr: "à l'instant",
  es: 'justo ahora',
};

const UNIT_WORDS: Record<'minute' | 'hour' | 'day', PluralForms> = {
  minute: {
    en: ['minute', 'minutes'],
    ru: ['минуту', 'минуты', 'минут'],
    uk: ['хвилину', 'хвилини', 'хвилин'],
    ro: ['minut', 'minute'],
    de: ['Minute', 'Minuten'],
    fr: ['minute', 'minutes'],
    es: ['minuto', 'minutos'],
  },
  hour: {
    en: ['hour', 'hours'],
    ru: ['час', 'часа', 'часов'],
    uk: ['годину', 'години', 'годин'],
    ro: ['oră', 'ore'],
    de: ['Stunde', 'Stunden'],
    fr: ['heure', 'heures'],
    es: ['hora', 'horas'],
  },
  day: {
    en: ['day', 'days'],
    ru: ['день', 'дня', 'дней'],
    uk: ['день', 'дні', 'днів'],
    ro: ['zi', 'zile'],
    de: ['Tag', 'Tagen'],
    fr: ['jour', 'jours'],
    es: ['día', 'días'],
  },
};

function framed(count: number, unit: keyof typeof UNIT_WORDS, locale: Locale): string {
  const forms = UNIT_WORDS[unit];
  switch (locale) {
    case 'ru':
      return `${count} ${plural(count, locale, forms)} назад`;
    case 'uk':
      return `${count} ${plural(count, locale, forms)} тому`;
    case 'ro':
      return `acum ${count} ${pluralRo(count, forms.ro[0] ?? '', forms.ro[1] ?? '')}`;
    case 'de':
      return `vor ${count} ${plural(count, locale, forms)}`;
    case 'fr':
      return `il y a ${count} ${plural(count, locale, forms)}`;
    case 'es':
      return `hace ${count} ${plural(count, locale, forms)}`;
    default:
      return `${count} ${plural(count, locale, forms)} ago`;
  }
}

export function formatRelativeTime(moment: Moment, locale: Locale = 'en', now: Date = new Date()): string {
  const seconds = (now.getTime() - toDate(moment).getTime()) / 1000;
  if (!Number.isFinite(seconds) || seconds < 60) return JUST_NOW[locale];
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return framed(minutes, 'minute', locale);
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return framed(hours, 'hour', locale);
  return framed(Math.floor(hours / 24), 'day', locale);
}
