import { defineTexts } from '../../i18n/texts';

/** The same word in every language: the name of the site the makers' profiles are on. */
export const PROFILE_SITE = 'LinkedIn';

export const ABOUT_TEXTS = defineTexts({
  en: {
    oss: 'Open-source licenses',
    ossDesc: 'velmarind is built with open-source software and fonts.',
    tagline: 'Goals, tasks and habits as one game you play with your own life.',
    version: (v: string) => `Version ${v}`,
    madeBy: 'Made by',
    contact: 'Contact',
    contactDesc: 'Questions, bugs and ideas',
  },
  ru: {
    oss: 'Лицензии открытого ПО',
    ossDesc: 'velmarind создан с использованием открытого ПО и шрифтов.',
    tagline: 'Цели, задачи и привычки как одна игра, в которую вы играете своей жизнью.',
    version: (v) => `Версия ${v}`,
    madeBy: 'Авторы',
    contact: 'Связь',
    contactDesc: 'Вопросы, ошибки и идеи',
  },
  uk: {
    oss: 'Ліцензії відкритого ПЗ',
    ossDesc: 'velmarind створено з використанням відкритого ПЗ і шрифтів.',
    tagline: 'Цілі, завдання та звички як одна гра, у яку ви граєте власним життям.',
    version: (v) => `Версія ${v}`,
    madeBy: 'Автори',
    contact: 'Зв’язок',
    contactDesc: 'Запитання, помилки та ідеї',
  },
  ro: {
    oss: 'Licențe open-source',
    ossDesc: 'velmarind este construit cu software și fonturi open-source.',
    tagline: 'Obiective, sarcini și obiceiuri ca un singur joc pe care îl joci cu propria viață.',
    version: (v) => `Versiunea ${v}`,
    madeBy: 'Realizat de',
    contact: 'Contact',
    contactDesc: 'Întrebări, erori și idei',
  },
  de: {
    oss: 'Open-Source-Lizenzen',
    ossDesc: 'velmarind ist mit Open-Source-Software und -Schriften gebaut.',
    tagline: 'Ziele, Aufgaben und Gewohnheiten als ein Spiel, das du mit deinem eigenen Leben spielst.',
    version: (v) => `Version ${v}`,
    madeBy: 'Gemacht von',
    contact: 'Kontakt',
    contactDesc: 'Fragen, Fehler und Ideen',
  },
  fr: {
    oss: 'Licences open source',
    ossDesc: 'velmarind est construit avec des logiciels et des polices open source.',
    tagline: 'Objectifs, tâches et habitudes réunis en un seul jeu, joué avec votre propre vie.',
    version: (v) => `Version ${v}`,
    madeBy: 'Conçu par',
    contact: 'Contact',
    contactDesc: 'Questions, bugs et idées',
  },
  es: {
    oss: 'Licencias de código abierto',
    ossDesc: 'velmarind está hecho con software y tipografías de código abierto.',
    tagline: 'Metas, tareas y hábitos como un solo juego que juegas con tu propia vida.',
    version: (v) => `Versión ${v}`,
    madeBy: 'Hecho por',
    contact: 'Contacto',
    contactDesc: 'Preguntas, errores e ideas',
  },
});
