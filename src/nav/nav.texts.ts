import { defineTexts } from '../i18n/texts';

export const NAV_LABELS = defineTexts({
  en: { today: 'Today', tasks: 'Tasks', schedule: 'Schedule', habits: 'Habits', goals: 'Goals', rewards: 'Rewards', stats: 'Stats', agent: 'Agent' },
  ru: { today: 'Сегодня', tasks: 'Задачи', schedule: 'Расписание', habits: 'Привычки', goals: 'Цели', rewards: 'Награды', stats: 'Статистика', agent: 'Агент' },
  uk: { today: 'Сьогодні', tasks: 'Завдання', schedule: 'Розклад', habits: 'Звички', goals: 'Цілі', rewards: 'Нагороди', stats: 'Статистика', agent: 'Агент' },
  ro: { today: 'Astăzi', tasks: 'Sarcini', schedule: 'Program', habits: 'Obiceiuri', goals: 'Obiective', rewards: 'Recompense', stats: 'Statistici', agent: 'Agent' },
  de: { today: 'Heute', tasks: 'Aufgaben', schedule: 'Zeitplan', habits: 'Gewohnheiten', goals: 'Ziele', rewards: 'Belohnungen', stats: 'Statistik', agent: 'Agent' },
  fr: { today: 'Aujourd’hui', tasks: 'Tâches', schedule: 'Planning', habits: 'Habitudes', goals: 'Objectifs', rewards: 'Récompenses', stats: 'Statistiques', agent: 'Agent' },
  es: { today: 'Hoy', tasks: 'Tareas', schedule: 'Agenda', habits: 'Hábitos', goals: 'Metas', rewards: 'Recompensas', stats: 'Estadísticas', agent: 'Agente' },
});

export const BOTTOM_LABELS = defineTexts({
  en: { settings: 'Settings', profile: 'Profile' },
  ru: { settings: 'Настройки', profile: 'Профиль' },
  uk: { settings: 'Налаштування', profile: 'Профіль' },
  ro: { settings: 'Setări', profile: 'Profil' },
  de: { settings: 'Einstellungen', profile: 'Profil' },
  fr: { settings: 'Réglages', profile: 'Profil' },
  es: { settings: 'Ajustes', profile: 'Perfil' },
});

export const PROGRESS_LABEL = defineTexts({ en: 'Progress', ru: 'Прогресс', uk: 'Прогрес', ro: 'Progres', de: 'Fortschritt', fr: 'Progrès', es: 'Progreso' });
export const ARCHIVE_LABEL = defineTexts({ en: 'Archive', ru: 'Архив', uk: 'Архів', ro: 'Arhivă', de: 'Archiv', fr: 'Archives', es: 'Archivo' });
export const ACCOUNT_LABEL = defineTexts({ en: 'Account', ru: 'Аккаунт', uk: 'Обліковий запис', ro: 'Cont', de: 'Konto', fr: 'Compte', es: 'Cuenta' });
export const GUIDE_LABEL = defineTexts({ en: 'Guide', ru: 'Руководство', uk: 'Посібник', ro: 'Ghid', de: 'Anleitung', fr: 'Guide', es: 'Guía' });
export const SPHERES_LABEL = defineTexts({ en: 'Spheres', ru: 'Сферы', uk: 'Сфери', ro: 'Sfere', de: 'Bereiche', fr: 'Domaines', es: 'Áreas' });
export const ABOUT_LABEL = defineTexts({
  en: 'About velmarind',
  ru: 'О velmarind',
  uk: 'Про velmarind',
  ro: 'Despre velmarind',
  de: 'Über velmarind',
  fr: 'À propos de velmarind',
  es: 'Acerca de velmarind',
});
export const LICENSES_LABEL = defineTexts({ en: 'Licenses', ru: 'Лицензии', uk: 'Ліцензії', ro: 'Licențe', de: 'Lizenzen', fr: 'Licences', es: 'Licencias' });
export const DELETE_ACCOUNT_LABEL = defineTexts({
  en: 'Delete account',
  ru: 'Удалить аккаунт',
  uk: 'Видалити обліковий запис',
  ro: 'Șterge contul',
  de: 'Konto löschen',
  fr: 'Supprimer le compte',
  es: 'Eliminar cuenta',
});
export const NEW_LABEL = defineTexts({ en: 'New', ru: 'Новое', uk: 'Нове', ro: 'Nou', de: 'Neu', fr: 'Nouveau', es: 'Nuevo' });

export const NEW_ITEM_LABEL = defineTexts({
  en: { goals: 'New goal', tasks: 'New task', habits: 'New habit', rewards: 'New reward' },
  ru: { goals: 'Новая цель', tasks: 'Новая задача', habits: 'Новая привычка', rewards: 'Новая награда' },
  uk: { goals: 'Нова ціль', tasks: 'Нове завдання', habits: 'Нова звичка', rewards: 'Нова нагорода' },
  ro: { goals: 'Obiectiv nou', tasks: 'Sarcină nouă', habits: 'Obicei nou', rewards: 'Recompensă nouă' },
  de: { goals: 'Neues Ziel', tasks: 'Neue Aufgabe', habits: 'Neue Gewohnheit', rewards: 'Neue Belohnung' },
  fr: { goals: 'Nouvel objectif', tasks: 'Nouvelle tâche', habits: 'Nouvelle habitude', rewards: 'Nouvelle récompense' },
  es: { goals: 'Nueva meta', tasks: 'Nueva tarea', habits: 'Nuevo hábito', rewards: 'Nueva recompensa' },
});

export const ITEM_LABEL = defineTexts({
  en: { goals: 'Goal', tasks: 'Task', habits: 'Habit', rewards: 'Reward' },
  ru: { goals: 'Цель', tasks: 'Задача', habits: 'Привычка', rewards: 'Награда' },
  uk: { goals: 'Ціль', tasks: 'Завдання', habits: 'Звичка', rewards: 'Нагорода' },
  ro: { goals: 'Obiectiv', tasks: 'Sarcină', habits: 'Obicei', rewards: 'Recompensă' },
  de: { goals: 'Ziel', tasks: 'Aufgabe', habits: 'Gewohnheit', rewards: 'Belohnung' },
  fr: { goals: 'Objectif', tasks: 'Tâche', habits: 'Habitude', rewards: 'Récompense' },
  es: { goals: 'Meta', tasks: 'Tarea', habits: 'Hábito', rewards: 'Recompensa' },
});

export const STAGE_LABEL = defineTexts({ en: 'Stage', ru: 'Этап', uk: 'Етап', ro: 'Etapă', de: 'Etappe', fr: 'Étape', es: 'Etapa' });

/** Texts of the rail and the title strip. */
export const FRAME_TEXTS = defineTexts({
  en: {
    planner: 'Planner',
    level: 'Level',
    search: 'Search',
    create: 'Create',
    toggleSidebar: 'Toggle sidebar',
    back: 'Back',
    forward: 'Forward',
    newSubtask: 'New subtask',
    searchKeys: (mac: boolean) => (mac ? 'Command K' : 'Control K'),
  },
  ru: {
    planner: 'Планировщик',
    level: 'Уровень',
    search: 'Поиск',
    create: 'Создать',
    toggleSidebar: 'Показать или скрыть панель',
    back: 'Назад',
    forward: 'Вперёд',
    newSubtask: 'Новая подзадача',
    searchKeys: (mac: boolean) => (mac ? 'Command K' : 'Control K'),
  },
  uk: {
    planner: 'Планувальник',
    level: 'Рівень',
    search: 'Пошук',
    create: 'Створити',
    toggleSidebar: 'Показати або сховати панель',
    back: 'Назад',
    forward: 'Вперед',
    newSubtask: 'Нове підзавдання',
    searchKeys: (mac: boolean) => (mac ? 'Command K' : 'Control K'),
  },
  ro: {
    planner: 'Planificator',
    level: 'Nivel',
    search: 'Caută',
    create: 'Creează',
    toggleSidebar: 'Comută bara laterală',
    back: 'Înapoi',
    forward: 'Înainte',
    newSubtask: 'Subsarcină nouă',
    searchKeys: (mac: boolean) => (mac ? 'Command K' : 'Control K'),
  },
  de: {
    planner: 'Planer',
    level: 'Level',
    search: 'Suchen',
    create: 'Erstellen',
    toggleSidebar: 'Seitenleiste ein- oder ausblenden',
    back: 'Zurück',
    forward: 'Vorwärts',
    newSubtask: 'Neue Unteraufgabe',
    searchKeys: (mac: boolean) => (mac ? 'Command K' : 'Steuerung K'),
  },
  fr: {
    planner: 'Planificateur',
    level: 'Niveau',
    search: 'Rechercher',
    create: 'Créer',
    toggleSidebar: 'Afficher ou masquer la barre latérale',
    back: 'Précédent',
    forward: 'Suivant',
    newSubtask: 'Nouvelle sous-tâche',
    searchKeys: (mac: boolean) => (mac ? 'Commande K' : 'Contrôle K'),
  },
  es: {
    planner: 'Planificador',
    level: 'Nivel',
    search: 'Buscar',
    create: 'Crear',
    toggleSidebar: 'Mostrar u ocultar la barra lateral',
    back: 'Atrás',
    forward: 'Adelante',
    newSubtask: 'Nueva subtarea',
    searchKeys: (mac: boolean) => (mac ? 'Comando K' : 'Control K'),
  },
});

export const CREATE_KIND_LABELS = defineTexts({
  en: { task: 'Task', goal: 'Goal', habit: 'Habit', reward: 'Reward', block: 'Schedule block', template: 'Day template' },
  ru: { task: 'Задача', goal: 'Цель', habit: 'Привычка', reward: 'Награда', block: 'Блок расписания', template: 'Шаблон дня' },
  uk: { task: 'Завдання', goal: 'Ціль', habit: 'Звичка', reward: 'Нагорода', block: 'Блок розкладу', template: 'Шаблон дня' },
  ro: { task: 'Sarcină', goal: 'Obiectiv', habit: 'Obicei', reward: 'Recompensă', block: 'Bloc în program', template: 'Șablon de zi' },
  de: { task: 'Aufgabe', goal: 'Ziel', habit: 'Gewohnheit', reward: 'Belohnung', block: 'Zeitblock', template: 'Tagesvorlage' },
  fr: { task: 'Tâche', goal: 'Objectif', habit: 'Habitude', reward: 'Récompense', block: 'Bloc de planning', template: 'Modèle de journée' },
  es: { task: 'Tarea', goal: 'Meta', habit: 'Hábito', reward: 'Recompensa', block: 'Bloque de agenda', template: 'Plantilla de día' },
});
