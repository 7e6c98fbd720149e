import { DIFFICULTIES, DIFFICULTY_LABELS, DIFFICULTY_XP, type Difficulty } from '../lib/constants';
import type { Locale } from './locale';
import { defineTexts } from './texts';

export interface GuideTable {
  readonly head: readonly string[];
  /** Each cell may hold a line break. */
  readonly rows: readonly (readonly string[])[];
}

export interface GuideSection {
  readonly id: 'hierarchy' | 'difficulty' | 'xp' | 'repeats' | 'schedule' | 'rewards';
  readonly title: string;
  readonly paragraphs: readonly string[];
  readonly table?: GuideTable;
}

// The showcase's numbers and difficulties are the same in every language.
const SAMPLE: readonly { percent: number; tasks: readonly { difficulty: Difficulty; xp: number }[] }[] = [
  { percent: 100, tasks: [{ difficulty: 'medium', xp: 25 }, { difficulty: 'easy', xp: 15 }] },
  { percent: 35, tasks: [{ difficulty: 'hard', xp: 40 }, { difficulty: 'hard', xp: 40 }] },
  { percent: 0, tasks: [{ difficulty: 'epic', xp: 60 }, { difficulty: 'trivial', xp: 5 }] },
];

function stages(titles: readonly [string, readonly [string, string]][]) {
  return SAMPLE.map((stage, i) => ({
    title: titles[i]![0],
    percent: stage.percent,
    tasks: stage.tasks.map((t, j) => ({ title: titles[i]![1][j]!, difficulty: t.difficulty, xp: t.xp })),
  }));
}

/** The difficulty table: label, XP and coins (one coin per 5 XP). */
function difficultyRows(locale: Locale): string[][] {
  return DIFFICULTIES.map((d) => [DIFFICULTY_LABELS[locale][d], String(DIFFICULTY_XP[d]), String(DIFFICULTY_XP[d] / 5)]);
}

/** The guide screen: one built system as an illustration, then six sections. */
export const GUIDE = defineTexts({
  en: {
    title: 'How this works',
    intro: 'velmarind turns what you want from life into what you do today. Below is one built system, start to finish, so you can see the shape before you build your own. None of it is in your data - it is an illustration.',
    showcase: {
      goalTitle: 'Pass IELTS 7.5',
      sphere: 'Learning',
      deadline: 'due 14 Mar',
      percent: 45,
      planTitle: 'Plan: six months to the exam',
      stages: stages([
        ['Stage 1. Find out where I stand', ['Take a mock test', 'Score it and write down the weak parts']],
        ['Stage 2. Close the weak parts', ['Twenty writing tasks', 'Ten speaking sessions']],
        ['Stage 3. Exam shape', ['Three full mock exams under time', 'Book the exam']],
      ]),
      habit: 'Habit: thirty minutes of English every day',
      reward: 'Reward: a film in English, no subtitles - 20 coins',
      caption: 'One goal, one plan, three stages, tasks under each, a habit that feeds the goal, and a reward to spend coins on. You do not need all of it. A single task with no goal above it is a legitimate way to use this app.',
    },
    sections: [
      {
        id: 'hierarchy',
        title: 'The hierarchy',
        paragraphs: [
          'A sphere, an area of your life, holds goals. A goal can have a plan. A plan breaks into stages. A stage holds tasks. Completing a task raises the stage, the plan and the goal above it, so progress only ever flows upward.',
          'None of it is required. A task can live without a stage, without a goal and without an area. The hierarchy is there when you want to see why you are doing something, not a tax you pay to write down "call the clinic".',
        ],
      },
      {
        id: 'difficulty',
        title: 'Difficulty and XP',
        paragraphs: [
          'Difficulty is how much resistance the thing costs you, not how hard it is objectively. "Call the clinic" is trivial for one person and hard for another. The same task changes over time: the first run is hard, the twentieth is easy. That is correct, not sloppy.',
          'XP = 0 is a legitimate choice. Some things you do not want to gamify, and a zero-XP task still moves the progress above it.',
        ],
        table: { head: ['Difficulty', 'XP', 'Coins'], rows: difficultyRows('en') },
      },
      {
        id: 'xp',
        title: 'How much XP to give',
        paragraphs: [
          'The numbers only mean something next to each other, so keep to one scale: a task earns by its difficulty, and whatever sits above tasks (a stage, a goal) earns a bonus of about a quarter of what is inside it. The forms suggest these values; change them when a thing matters more or less to you.',
          'For a sense of pace: level 2 takes 500 XP, and each level after needs 400 more than the one before (900, then 1,300). An ordinary day of three or four tasks is 60 to 100 XP, so the first level comes in about a week and later ones slow down.',
        ],
        table: {
          head: ['What', 'How much, for example'],
          rows: [
            ['Task', '5 to 60, by difficulty.\n"Book the exam", Trivial: 5. "Take a mock test", Medium: 25'],
            ['Streak task', '4 per check-in, the task XP on the last one.\n"Run 20 times", Hard: 19 x 4 + 40 = 116'],
            ['Habit', '3 to 10 per check-in, 5 by default.\n"Read 30 minutes": 5 a day'],
            ['Stage bonus', 'About 25% of its tasks.\nTasks 25 + 15 + 40 = 80, bonus 20'],
            ['Goal bonus', 'About 25% of everything inside.\nStages worth 600 in all, bonus 150'],
            ['Quest', 'Set by the app.\nDaily 15 to 20, weekly 60 to 80'],
            ['Reward price', 'In coins, 1 coin per 5 XP.\nA film night at 20 coins is about four Medium tasks'],
          ],
        },
      },
      {
        id: 'repeats',
        title: 'Four ways to repeat something',
        paragraphs: ['This is the part people mix up most often, so it is worth thirty seconds.'],
        table: {
          head: ['Kind', 'What it is', 'When it ends'],
          rows: [
            ['Single task', 'One action', 'When you complete it'],
            ['Recurring task', 'Comes back on a rule, for example every Monday', 'Never, but each occurrence is its own task'],
            ['Streak task', 'Needs N repetitions, for example twenty runs', 'When the count is reached'],
            ['Habit', 'An endless daily or weekly action with a streak', 'Never. It is a rhythm, not a target'],
          ],
        },
      },
      {
        id: 'schedule',
        title: 'Schedule and rest',
        paragraphs: [
          'Tasks with a slot, habits due today and rest blocks land on the schedule. Everything else waits in the unplanned panel until you place it.',
          'Rest is planned work, not a reward for work. A rest block is free, earns XP of its own, and is never something you have to unlock by finishing enough tasks.',
        ],
      },
      {
        id: 'rewards',
        title: 'Rewards, coins and penalties',
        paragraphs: [
          'There are two currencies and they do different jobs. XP is history: it decides your level and never falls. Coins are a balance: you earn them alongside XP and spend them on rewards.',
          'That is also why penalties only touch coins. Losing a level for a bad week would punish you twice and erase a path you actually walked. Penalties are off by default and stay your choice.',
        ],
      },
    ] as readonly GuideSection[],
  },
  ru: {
    title: 'Как это работает',
    intro: 'velmarind превращает то, чего вы хотите от жизни, в то, что вы делаете сегодня. Ниже — одна выстроенная система от начала до конца, чтобы вы увидели её форму, прежде чем строить свою. Ничего из этого нет в ваших данных — это иллюстрация.',
    showcase: {
      goalTitle: 'Сдать IELTS на 7.5',
      sphere: 'Учёба',
      deadline: 'до 14 мар',
      percent: 45,
      planTitle: 'План: полгода до экзамена',
      stages: stages([
        ['Этап 1. Понять, где я сейчас', ['Пройти пробный тест', 'Оценить его и записать слабые места']],
        ['Этап 2. Закрыть слабые места', ['Двадцать письменных заданий', 'Десять разговорных занятий']],
        ['Этап 3. Экзаменационная форма', ['Три полных пробных экзамена на время', 'Записаться на экзамен']],
      ]),
      habit: 'Привычка: тридцать минут английского каждый день',
      reward: 'Награда: фильм на английском без субтитров — 20 монет',
      caption: 'Одна цель, один план, три этапа, задачи в каждом, привычка, которая питает цель, и награда, на которую можно потратить монеты. Всё это не обязательно. Одна задача без цели над ней — вполне законный способ пользоваться приложением.',
    },
    sections: [
      {
        id: 'hierarchy',
        title: 'Иерархия',
        paragraphs: [
          'Сфера — область вашей жизни — содержит цели. У цели может быть план. План делится на этапы. Этап содержит задачи. Выполненная задача поднимает этап, план и цель над ней, так что прогресс всегда течёт только вверх.',
          'Ничего из этого не обязательно. Задача может жить без этапа, без цели и без сферы. Иерархия нужна, когда вы хотите видеть, зачем что-то делаете, а не как налог за то, чтобы записать «позвонить в клинику».',
        ],
      },
      {
        id: 'difficulty',
        title: 'Сложность и XP',
        paragraphs: [
          'Сложность — это сколько сопротивления вам стоит дело, а не насколько оно трудно объективно. «Позвонить в клинику» для одного пустяк, для другого — сложно. Одна и та же задача меняется со временем: первая пробежка сложная, двадцатая — лёгкая. Это правильно, а не небрежно.',
          'XP = 0 — законный выбор. Некоторые вещи не хочется превращать в игру, а задача с нулём XP всё равно двигает прогресс над ней.',
        ],
        table: { head: ['Сложность', 'XP', 'Монеты'], rows: difficultyRows('ru') },
      },
      {
        id: 'xp',
        title: 'Сколько XP давать',
        paragraphs: [
          'Числа имеют смысл только рядом друг с другом, поэтому держитесь одной шкалы: задача приносит по своей сложности, а всё, что над задачами (этап, цель), приносит бонус около четверти того, что внутри. Формы предлагают эти значения; меняйте их, когда что-то важнее или менее важно для вас.',
          'Для ощущения темпа: уровень 2 требует 500 XP, а каждый следующий — на 400 больше предыдущего (900, затем 1 300). Обычный день из трёх-четырёх задач — это 60–100 XP, так что первый уровень приходит примерно через неделю, а следующие — медленнее.',
        ],
        table: {
          head: ['Что', 'Сколько, например'],
          rows: [
            ['Задача', 'От 5 до 60, по сложности.\n«Записаться на экзамен», пустяк: 5. «Пройти пробный тест», средне: 25'],
            ['Серия', '4 за отметку, на последней — XP задачи.\n«Пробежать 20 раз», сложно: 19 × 4 + 40 = 116'],
            ['Привычка', 'От 3 до 10 за отметку, по умолчанию 5.\n«Читать 30 минут»: 5 в день'],
            ['Бонус этапа', 'Около 25% его задач.\nЗадачи 25 + 15 + 40 = 80, бонус 20'],
            ['Бонус цели', 'Около 25% всего внутри.\nЭтапы на 600 в сумме, бонус 150'],
            ['Квест', 'Задаётся приложением.\nДневной 15–20, недельный 60–80'],
            ['Цена награды', 'В монетах, 1 монета за 5 XP.\nВечер кино за 20 монет — это примерно четыре средние задачи'],
          ],
        },
      },
      {
        id: 'repeats',
        title: 'Четыре способа что-то повторять',
        paragraphs: ['Это то, что путают чаще всего, поэтому стоит потратить тридцать секунд.'],
        table: {
          head: ['Вид', 'Что это', 'Когда заканчивается'],
          rows: [
            ['Разовая задача', 'Одно действие', 'Когда вы её выполните'],
            ['Повторяющаяся задача', 'Возвращается по правилу, например каждый понедельник', 'Никогда, но каждое повторение — отдельная задача'],
            ['Серия', 'Нужно N повторений, например двадцать пробежек', 'Когда число набрано'],
            ['Привычка', 'Бесконечное ежедневное или еженедельное действие со стриком', 'Никогда. Это ритм, а не цель'],
          ],
        },
      },
      {
        id: 'schedule',
        title: 'Расписание и отдых',
        paragraphs: [
          'В расписание попадают задачи со временем, привычки на сегодня и блоки отдыха. Всё остальное ждёт в панели незапланированного, пока вы его не разместите.',
          'Отдых — это запланированная работа, а не награда за работу. Блок отдыха бесплатен, приносит собственные XP и никогда не требует, чтобы вы сначала выполнили достаточно задач.',
        ],
      },
      {
        id: 'rewards',
        title: 'Награды, монеты и штрафы',
        paragraphs: [
          'Есть две валюты, и у них разные задачи. XP — это история: он определяет ваш уровень и никогда не уменьшается. Монеты — это баланс: вы получаете их вместе с XP и тратите на награды.',
          'Поэтому штрафы затрагивают только монеты. Потерять уровень за плохую неделю значило бы наказать вас дважды и стереть путь, который вы действительно прошли. Штрафы по умолчанию выключены и остаются вашим выбором.',
        ],
      },
    ] as readonly GuideSection[],
  },
  uk: {
    title: 'Як це працює',
    intro: 'velmarind перетворює те, чого ви хочете від життя, на те, що ви робите сьогодні. Нижче — одна побудована система від початку до кінця, щоб ви побачили її форму, перш ніж будувати свою. Нічого з цього немає у ваших даних — це ілюстрація.',
    showcase: {
      goalTitle: 'Скласти IELTS на 7.5',
      sphere: 'Навчання',
      deadline: 'до 14 бер',
      percent: 45,
      planTitle: 'План: пів року до іспиту',
      stages: stages([
        ['Етап 1. Зрозуміти, де я зараз', ['Пройти пробний тест', 'Оцінити його й записати слабкі місця']],
        ['Етап 2. Закрити слабкі місця', ['Двадцять письмових завдань', 'Десять розмовних занять']],
        ['Етап 3. Іспитова форма', ['Три повні пробні іспити на час', 'Записатися на іспит']],
      ]),
      habit: 'Звичка: тридцять хвилин англійської щодня',
      reward: 'Нагорода: фільм англійською без субтитрів — 20 монет',
      caption: 'Одна ціль, один план, три етапи, завдання в кожному, звичка, що живить ціль, і нагорода, на яку можна витратити монети. Усе це не обовʼязково. Одне завдання без цілі над ним — цілком законний спосіб користуватися застосунком.',
    },
    sections: [
      {
        id: 'hierarchy',
        title: 'Ієрархія',
        paragraphs: [
          'Сфера — ділянка вашого життя — містить цілі. Ціль може мати план. План ділиться на етапи. Етап містить завдання. Виконане завдання піднімає етап, план і ціль над ним, тож прогрес завжди тече лише вгору.',
          'Нічого з цього не обовʼязково. Завдання може жити без етапу, без цілі й без сфери. Ієрархія потрібна, коли ви хочете бачити, навіщо щось робите, а не як податок за те, щоб записати «зателефонувати в клініку».',
        ],
      },
      {
        id: 'difficulty',
        title: 'Складність і XP',
        paragraphs: [
          'Складність — це скільки опору вам коштує справа, а не наскільки вона важка обʼєктивно. «Зателефонувати в клініку» для одного дрібниця, для іншого — складно. Те саме завдання змінюється з часом: перша пробіжка складна, двадцята — легка. Це правильно, а не недбало.',
          'XP = 0 — законний вибір. Деякі речі не хочеться перетворювати на гру, а завдання з нулем XP все одно рухає прогрес над ним.',
        ],
        table: { head: ['Складність', 'XP', 'Монети'], rows: difficultyRows('uk') },
      },
      {
        id: 'xp',
        title: 'Скільки XP давати',
        paragraphs: [
          'Числа мають сенс лише поруч одне з одним, тому тримайтеся однієї шкали: завдання приносить за своєю складністю, а все, що над завданнями (етап, ціль), приносить бонус близько чверті того, що всередині. Форми пропонують ці значення; змінюйте їх, коли щось важливіше або менш важливе для вас.',
          'Для відчуття темпу: рівень 2 потребує 500 XP, а кожен наступний — на 400 більше за попередній (900, потім 1 300). Звичайний день із трьох-чотирьох завдань — це 60–100 XP, тож перший рівень приходить приблизно за тиждень, а наступні — повільніше.',
        ],
        table: {
          head: ['Що', 'Скільки, наприклад'],
          rows: [
            ['Завдання', 'Від 5 до 60, за складністю.\n«Записатися на іспит», дрібниця: 5. «Пройти пробний тест», середньо: 25'],
            ['Серія', '4 за відмітку, на останній — XP завдання.\n«Пробігти 20 разів», складно: 19 × 4 + 40 = 116'],
            ['Звичка', 'Від 3 до 10 за відмітку, типово 5.\n«Читати 30 хвилин»: 5 на день'],
            ['Бонус етапу', 'Близько 25% його завдань.\nЗавдання 25 + 15 + 40 = 80, бонус 20'],
            ['Бонус цілі', 'Близько 25% усього всередині.\nЕтапи на 600 загалом, бонус 150'],
            ['Квест', 'Задає застосунок.\nДенний 15–20, тижневий 60–80'],
            ['Ціна нагороди', 'У монетах, 1 монета за 5 XP.\nВечір кіно за 20 монет — це приблизно чотири середні завдання'],
          ],
        },
      },
      {
        id: 'repeats',
        title: 'Чотири способи щось повторювати',
        paragraphs: ['Це те, що плутають найчастіше, тож варто витратити тридцять секунд.'],
        table: {
          head: ['Вид', 'Що це', 'Коли закінчується'],
          rows: [
            ['Разове завдання', 'Одна дія', 'Коли ви його виконаєте'],
            ['Повторюване завдання', 'Повертається за правилом, наприклад щопонеділка', 'Ніколи, але кожне повторення — окреме завдання'],
            ['Серія', 'Потрібно N повторень, наприклад двадцять пробіжок', 'Коли число набрано'],
            ['Звичка', 'Нескінченна щоденна або щотижнева дія зі стриком', 'Ніколи. Це ритм, а не ціль'],
          ],
        },
      },
      {
        id: 'schedule',
        title: 'Розклад і відпочинок',
        paragraphs: [
          'У розклад потрапляють завдання з часом, звички на сьогодні й блоки відпочинку. Усе інше чекає на панелі незапланованого, доки ви його не розмістите.',
          'Відпочинок — це запланована робота, а не нагорода за роботу. Блок відпочинку безкоштовний, приносить власні XP і ніколи не вимагає, щоб ви спершу виконали достатньо завдань.',
        ],
      },
      {
        id: 'rewards',
        title: 'Нагороди, монети й штрафи',
        paragraphs: [
          'Є дві валюти, і вони мають різні завдання. XP — це історія: він визначає ваш рівень і ніколи не зменшується. Монети — це баланс: ви отримуєте їх разом із XP і витрачаєте на нагороди.',
          'Тому штрафи торкаються лише монет. Втратити рівень за поганий тиждень означало б покарати вас двічі й стерти шлях, який ви справді пройшли. Штрафи типово вимкнені й лишаються вашим вибором.',
        ],
      },
    ] as readonly GuideSection[],
  },
  ro: {
    title: 'Cum funcționează',
    intro: 'velmarind transformă ce vrei de la viață în ce faci azi. Mai jos e un sistem construit cap-coadă, ca să-i vezi forma înainte să-l construiești pe al tău. Nimic din el nu e în datele tale - e o ilustrație.',
    showcase: {
      goalTitle: 'Să iau 7.5 la IELTS',
      sphere: 'Învățare',
      deadline: 'până pe 14 mar.',
      percent: 45,
      planTitle: 'Plan: șase luni până la examen',
      stages: stages([
        ['Etapa 1. Să aflu unde mă aflu', ['Dau un test de probă', 'Îl notez și scriu punctele slabe']],
        ['Etapa 2. Închid punctele slabe', ['Douăzeci de exerciții de scriere', 'Zece sesiuni de vorbire']],
        ['Etapa 3. Formă de examen', ['Trei examene de probă complete, cronometrate', 'Mă înscriu la examen']],
      ]),
      habit: 'Obicei: treizeci de minute de engleză în fiecare zi',
      reward: 'Recompensă: un film în engleză, fără subtitrare - 20 de monede',
      caption: 'Un obiectiv, un plan, trei etape, sarcini în fiecare, un obicei care hrănește obiectivul și o recompensă pe care să cheltuiești monede. Nu ai nevoie de toate. O singură sarcină fără niciun obiectiv deasupra e un mod legitim de a folosi aplicația.',
    },
    sections: [
      {
        id: 'hierarchy',
        title: 'Ierarhia',
        paragraphs: [
          'O sferă, un domeniu al vieții tale, conține obiective. Un obiectiv poate avea un plan. Un plan se împarte în etape. O etapă conține sarcini. Terminarea unei sarcini ridică etapa, planul și obiectivul de deasupra, așa că progresul curge doar în sus.',
          'Nimic din toate acestea nu e obligatoriu. O sarcină poate trăi fără etapă, fără obiectiv și fără domeniu. Ierarhia e acolo când vrei să vezi de ce faci ceva, nu o taxă pe care o plătești ca să notezi „sun la clinică”.',
        ],
      },
      {
        id: 'difficulty',
        title: 'Dificultate și XP',
        paragraphs: [
          'Dificultatea e câtă rezistență te costă lucrul respectiv, nu cât de greu e obiectiv. „Sun la clinică” e banal pentru cineva și greu pentru altcineva. Aceeași sarcină se schimbă în timp: prima alergare e grea, a douăzecea e ușoară. Asta e corect, nu neglijent.',
          'XP = 0 e o alegere legitimă. Unele lucruri nu vrei să le transformi în joc, iar o sarcină cu zero XP tot mișcă progresul de deasupra.',
        ],
        table: { head: ['Dificultate', 'XP', 'Monede'], rows: difficultyRows('ro') },
      },
      {
        id: 'xp',
        title: 'Cât XP să dai',
        paragraphs: [
          'Numerele au sens doar unele lângă altele, așa că ține-te de o singură scală: o sarcină câștigă după dificultate, iar ce stă deasupra sarcinilor (o etapă, un obiectiv) câștigă un bonus de cam un sfert din ce e înăuntru. Formularele propun aceste valori; schimbă-le când ceva contează mai mult sau mai puțin pentru tine.',
          'Ca să simți ritmul: nivelul 2 cere 500 XP, iar fiecare nivel următor cere cu 400 mai mult decât cel dinainte (900, apoi 1.300). O zi obișnuită cu trei sau patru sarcini înseamnă 60-100 XP, deci primul nivel vine în cam o săptămână, iar următoarele încetinesc.',
        ],
        table: {
          head: ['Ce', 'Cât, de exemplu'],
          rows: [
            ['Sarcină', 'Între 5 și 60, după dificultate.\n„Mă înscriu la examen”, Banal: 5. „Dau un test de probă”, Mediu: 25'],
            ['Serie', '4 pe bifare, XP-ul sarcinii la ultima.\n„Aleargă de 20 de ori”, Greu: 19 x 4 + 40 = 116'],
            ['Obicei', 'Între 3 și 10 pe bifare, implicit 5.\n„Citesc 30 de minute”: 5 pe zi'],
            ['Bonus de etapă', 'Cam 25% din sarcinile ei.\nSarcini 25 + 15 + 40 = 80, bonus 20'],
            ['Bonus de obiectiv', 'Cam 25% din tot ce e înăuntru.\nEtape de 600 în total, bonus 150'],
            ['Misiune', 'Stabilită de aplicație.\nZilnică 15-20, săptămânală 60-80'],
            ['Prețul recompensei', 'În monede, 1 monedă la 5 XP.\nO seară de film la 20 de monede înseamnă cam patru sarcini medii'],
          ],
        },
      },
      {
        id: 'repeats',
        title: 'Patru feluri de a repeta ceva',
        paragraphs: ['Aici se încurcă oamenii cel mai des, așa că merită treizeci de secunde.'],
        table: {
          head: ['Tip', 'Ce este', 'Când se termină'],
          rows: [
            ['Sarcină unică', 'O singură acțiune', 'Când o termini'],
            ['Sarcină recurentă', 'Revine după o regulă, de exemplu în fiecare luni', 'Niciodată, dar fiecare apariție e o sarcină separată'],
            ['Serie', 'Cere N repetări, de exemplu douăzeci de alergări', 'Când numărul e atins'],
            ['Obicei', 'O acțiune zilnică sau săptămânală fără sfârșit, cu o serie de zile', 'Niciodată. E un ritm, nu o țintă'],
          ],
        },
      },
      {
        id: 'schedule',
        title: 'Program și odihnă',
        paragraphs: [
          'Sarcinile cu un interval, obiceiurile de azi și blocurile de odihnă ajung în program. Restul așteaptă în panoul neplanificat până le așezi.',
          'Odihna e muncă planificată, nu o răsplată pentru muncă. Un bloc de odihnă e gratuit, aduce XP propriu și nu trebuie niciodată deblocat terminând destule sarcini.',
        ],
      },
      {
        id: 'rewards',
        title: 'Recompense, monede și penalizări',
        paragraphs: [
          'Există două monede și fac treburi diferite. XP-ul e istorie: îți decide nivelul și nu scade niciodată. Monedele sunt un sold: le câștigi odată cu XP-ul și le cheltuiești pe recompense.',
          'De aceea penalizările ating doar monedele. Să pierzi un nivel pentru o săptămână proastă te-ar pedepsi de două ori și ar șterge un drum pe care chiar l-ai parcurs. Penalizările sunt oprite implicit și rămân alegerea ta.',
        ],
      },
    ] as readonly GuideSection[],
  },
  de: {
    title: 'So funktioniert es',
    intro: 'velmarind macht aus dem, was du vom Leben willst, das, was du heute tust. Unten siehst du ein fertig aufgebautes System von Anfang bis Ende, damit du die Form kennst, bevor du dein eigenes baust. Nichts davon ist in deinen Daten - es ist eine Illustration.',
    showcase: {
      goalTitle: 'IELTS mit 7.5 bestehen',
      sphere: 'Lernen',
      deadline: 'fällig 14. März',
      percent: 45,
      planTitle: 'Plan: sechs Monate bis zur Prüfung',
      stages: stages([
        ['Etappe 1. Herausfinden, wo ich stehe', ['Einen Probetest machen', 'Ihn auswerten und die Schwächen notieren']],
        ['Etappe 2. Die Schwächen schließen', ['Zwanzig Schreibaufgaben', 'Zehn Sprechübungen']],
        ['Etappe 3. Prüfungsform', ['Drei komplette Probeprüfungen auf Zeit', 'Die Prüfung buchen']],
      ]),
      habit: 'Gewohnheit: jeden Tag dreißig Minuten Englisch',
      reward: 'Belohnung: ein Film auf Englisch ohne Untertitel - 20 Münzen',
      caption: 'Ein Ziel, ein Plan, drei Etappen, Aufgaben in jeder, eine Gewohnheit, die das Ziel nährt, und eine Belohnung, für die du Münzen ausgibst. Du brauchst nicht alles davon. Eine einzelne Aufgabe ohne Ziel darüber ist eine völlig legitime Art, die App zu nutzen.',
    },
    sections: [
      {
        id: 'hierarchy',
        title: 'Die Hierarchie',
        paragraphs: [
          'Ein Bereich deines Lebens enthält Ziele. Ein Ziel kann einen Plan haben. Ein Plan gliedert sich in Etappen. Eine Etappe enthält Aufgaben. Eine erledigte Aufgabe hebt die Etappe, den Plan und das Ziel darüber, Fortschritt fließt also immer nur nach oben.',
          'Nichts davon ist Pflicht. Eine Aufgabe kann ohne Etappe, ohne Ziel und ohne Bereich leben. Die Hierarchie ist da, wenn du sehen willst, warum du etwas tust, und keine Gebühr dafür, „in der Praxis anrufen“ aufzuschreiben.',
        ],
      },
      {
        id: 'difficulty',
        title: 'Schwierigkeit und XP',
        paragraphs: [
          'Schwierigkeit ist, wie viel Überwindung dich etwas kostet, nicht wie schwer es objektiv ist. „In der Praxis anrufen“ ist für die eine Person trivial und für die andere schwer. Dieselbe Aufgabe ändert sich mit der Zeit: Der erste Lauf ist schwer, der zwanzigste leicht. Das ist richtig, nicht nachlässig.',
          'XP = 0 ist eine legitime Wahl. Manches willst du nicht zum Spiel machen, und eine Aufgabe mit null XP bewegt trotzdem den Fortschritt darüber.',
        ],
        table: { head: ['Schwierigkeit', 'XP', 'Münzen'], rows: difficultyRows('de') },
      },
      {
        id: 'xp',
        title: 'Wie viel XP vergeben',
        paragraphs: [
          'Die Zahlen bedeuten nur nebeneinander etwas, also bleib bei einer Skala: Eine Aufgabe bringt XP nach ihrer Schwierigkeit, und was über Aufgaben steht (eine Etappe, ein Ziel), bringt einen Bonus von etwa einem Viertel dessen, was darin steckt. Die Formulare schlagen diese Werte vor; ändere sie, wenn dir etwas mehr oder weniger bedeutet.',
          'Zum Tempo: Stufe 2 braucht 500 XP, und jede weitere Stufe braucht 400 mehr als die vorige (900, dann 1.300). Ein gewöhnlicher Tag mit drei oder vier Aufgaben bringt 60 bis 100 XP, die erste Stufe kommt also nach etwa einer Woche, spätere langsamer.',
        ],
        table: {
          head: ['Was', 'Wie viel, zum Beispiel'],
          rows: [
            ['Aufgabe', '5 bis 60, nach Schwierigkeit.\n„Die Prüfung buchen“, Trivial: 5. „Einen Probetest machen“, Mittel: 25'],
            ['Serie', '4 pro Einchecken, beim letzten die XP der Aufgabe.\n„20-mal laufen“, Schwer: 19 x 4 + 40 = 116'],
            ['Gewohnheit', '3 bis 10 pro Einchecken, standardmäßig 5.\n„30 Minuten lesen“: 5 pro Tag'],
            ['Etappenbonus', 'Etwa 25 % ihrer Aufgaben.\nAufgaben 25 + 15 + 40 = 80, Bonus 20'],
            ['Zielbonus', 'Etwa 25 % von allem darin.\nEtappen im Wert von 600 insgesamt, Bonus 150'],
            ['Quest', 'Von der App festgelegt.\nTäglich 15 bis 20, wöchentlich 60 bis 80'],
            ['Preis einer Belohnung', 'In Münzen, 1 Münze pro 5 XP.\nEin Filmabend für 20 Münzen sind etwa vier mittlere Aufgaben'],
          ],
        },
      },
      {
        id: 'repeats',
        title: 'Vier Arten, etwas zu wiederholen',
        paragraphs: ['Das wird am häufigsten verwechselt, also lohnen sich dreißig Sekunden.'],
        table: {
          head: ['Art', 'Was es ist', 'Wann es endet'],
          rows: [
            ['Einmalige Aufgabe', 'Eine Handlung', 'Wenn du sie erledigst'],
            ['Wiederkehrende Aufgabe', 'Kommt nach einer Regel wieder, etwa jeden Montag', 'Nie, aber jedes Vorkommen ist eine eigene Aufgabe'],
            ['Serie', 'Braucht N Wiederholungen, etwa zwanzig Läufe', 'Wenn die Zahl erreicht ist'],
            ['Gewohnheit', 'Eine endlose tägliche oder wöchentliche Handlung mit Strähne', 'Nie. Sie ist ein Rhythmus, kein Ziel'],
          ],
        },
      },
      {
        id: 'schedule',
        title: 'Zeitplan und Erholung',
        paragraphs: [
          'Aufgaben mit einem Zeitfenster, heute fällige Gewohnheiten und Erholungsblöcke landen im Zeitplan. Alles andere wartet im Bereich „Ungeplant“, bis du es einplanst.',
          'Erholung ist geplante Arbeit, keine Belohnung für Arbeit. Ein Erholungsblock ist kostenlos, bringt eigene XP und muss nie erst durch genug erledigte Aufgaben freigeschaltet werden.',
        ],
      },
      {
        id: 'rewards',
        title: 'Belohnungen, Münzen und Strafen',
        paragraphs: [
          'Es gibt zwei Währungen mit verschiedenen Aufgaben. XP ist Geschichte: Sie bestimmt deine Stufe und sinkt nie. Münzen sind ein Guthaben: Du verdienst sie zusammen mit XP und gibst sie für Belohnungen aus.',
          'Deshalb treffen Strafen nur Münzen. Für eine schlechte Woche eine Stufe zu verlieren, würde dich doppelt bestrafen und einen Weg löschen, den du wirklich gegangen bist. Strafen sind standardmäßig aus und bleiben deine Entscheidung.',
        ],
      },
    ] as readonly GuideSection[],
  },
  fr: {
    title: 'Comment ça marche',
    intro: 'velmarind transforme ce que vous attendez de la vie en ce que vous faites aujourd’hui. Voici un système complet, du début à la fin, pour que vous en voyiez la forme avant de construire le vôtre. Rien de tout cela n’est dans vos données - c’est une illustration.',
    showcase: {
      goalTitle: 'Obtenir 7.5 à l’IELTS',
      sphere: 'Apprentissage',
      deadline: 'pour le 14 mars',
      percent: 45,
      planTitle: 'Plan : six mois avant l’examen',
      stages: stages([
        ['Étape 1. Savoir où j’en suis', ['Passer un test blanc', 'Le noter et écrire les points faibles']],
        ['Étape 2. Combler les points faibles', ['Vingt exercices d’écriture', 'Dix séances d’expression orale']],
        ['Étape 3. En forme pour l’examen', ['Trois examens blancs complets chronométrés', 'S’inscrire à l’examen']],
      ]),
      habit: 'Habitude : trente minutes d’anglais chaque jour',
      reward: 'Récompense : un film en anglais, sans sous-titres - 20 pièces',
      caption: 'Un objectif, un plan, trois étapes, des tâches dans chacune, une habitude qui nourrit l’objectif et une récompense où dépenser ses pièces. Vous n’avez pas besoin de tout. Une seule tâche sans objectif au-dessus est une façon tout à fait légitime d’utiliser l’application.',
    },
    sections: [
      {
        id: 'hierarchy',
        title: 'La hiérarchie',
        paragraphs: [
          'Une sphère, un domaine de votre vie, contient des objectifs. Un objectif peut avoir un plan. Un plan se divise en étapes. Une étape contient des tâches. Terminer une tâche fait progresser l’étape, le plan et l’objectif au-dessus : la progression ne remonte jamais que vers le haut.',
          'Rien de tout cela n’est obligatoire. Une tâche peut vivre sans étape, sans objectif et sans domaine. La hiérarchie est là quand vous voulez voir pourquoi vous faites quelque chose, pas comme une taxe à payer pour noter « appeler la clinique ».',
        ],
      },
      {
        id: 'difficulty',
        title: 'Difficulté et XP',
        paragraphs: [
          'La difficulté, c’est la résistance que la chose vous coûte, pas sa difficulté objective. « Appeler la clinique » est trivial pour l’un et difficile pour l’autre. La même tâche change avec le temps : la première sortie est difficile, la vingtième facile. C’est juste, pas négligent.',
          'XP = 0 est un choix légitime. Certaines choses, on ne veut pas en faire un jeu, et une tâche à zéro XP fait quand même avancer la progression au-dessus.',
        ],
        table: { head: ['Difficulté', 'XP', 'Pièces'], rows: difficultyRows('fr') },
      },
      {
        id: 'xp',
        title: 'Combien d’XP donner',
        paragraphs: [
          'Les nombres n’ont de sens que les uns à côté des autres, alors gardez une seule échelle : une tâche rapporte selon sa difficulté, et ce qui se trouve au-dessus des tâches (une étape, un objectif) rapporte un bonus d’environ un quart de ce qu’il contient. Les formulaires proposent ces valeurs ; changez-les quand une chose compte plus ou moins pour vous.',
          'Pour se faire une idée du rythme : le niveau 2 demande 500 XP, et chaque niveau suivant 400 de plus que le précédent (900, puis 1 300). Une journée ordinaire de trois ou quatre tâches représente 60 à 100 XP : le premier niveau arrive en une semaine environ, les suivants ralentissent.',
        ],
        table: {
          head: ['Quoi', 'Combien, par exemple'],
          rows: [
            ['Tâche', 'De 5 à 60, selon la difficulté.\n« S’inscrire à l’examen », Trivial : 5. « Passer un test blanc », Moyen : 25'],
            ['Série', '4 par pointage, l’XP de la tâche au dernier.\n« Courir 20 fois », Difficile : 19 x 4 + 40 = 116'],
            ['Habitude', 'De 3 à 10 par pointage, 5 par défaut.\n« Lire 30 minutes » : 5 par jour'],
            ['Bonus d’étape', 'Environ 25 % de ses tâches.\nTâches 25 + 15 + 40 = 80, bonus 20'],
            ['Bonus d’objectif', 'Environ 25 % de tout ce qu’il contient.\nÉtapes valant 600 au total, bonus 150'],
            ['Quête', 'Fixée par l’application.\nQuotidienne 15 à 20, hebdomadaire 60 à 80'],
            ['Prix d’une récompense', 'En pièces, 1 pièce pour 5 XP.\nUne soirée film à 20 pièces, c’est environ quatre tâches moyennes'],
          ],
        },
      },
      {
        id: 'repeats',
        title: 'Quatre façons de répéter quelque chose',
        paragraphs: ['C’est ce qu’on confond le plus souvent, alors cela vaut trente secondes.'],
        table: {
          head: ['Type', 'Ce que c’est', 'Quand ça se termine'],
          rows: [
            ['Tâche unique', 'Une action', 'Quand vous la terminez'],
            ['Tâche récurrente', 'Revient selon une règle, par exemple chaque lundi', 'Jamais, mais chaque occurrence est une tâche à part'],
            ['Série', 'Demande N répétitions, par exemple vingt sorties', 'Quand le nombre est atteint'],
            ['Habitude', 'Une action quotidienne ou hebdomadaire sans fin, avec une série', 'Jamais. C’est un rythme, pas une cible'],
          ],
        },
      },
      {
        id: 'schedule',
        title: 'Planning et repos',
        paragraphs: [
          'Les tâches avec un créneau, les habitudes du jour et les blocs de repos arrivent dans le planning. Le reste attend dans le panneau « non planifié » jusqu’à ce que vous le placiez.',
          'Le repos est du travail planifié, pas une récompense du travail. Un bloc de repos est gratuit, rapporte son propre XP et ne se débloque jamais en terminant assez de tâches.',
        ],
      },
      {
        id: 'rewards',
        title: 'Récompenses, pièces et pénalités',
        paragraphs: [
          'Il y a deux monnaies et elles ont des rôles différents. L’XP, c’est l’histoire : elle fixe votre niveau et ne baisse jamais. Les pièces, c’est un solde : vous les gagnez avec l’XP et les dépensez en récompenses.',
          'C’est aussi pourquoi les pénalités ne touchent que les pièces. Perdre un niveau pour une mauvaise semaine vous punirait deux fois et effacerait un chemin réellement parcouru. Les pénalités sont désactivées par défaut et restent votre choix.',
        ],
      },
    ] as readonly GuideSection[],
  },
  es: {
    title: 'Cómo funciona',
    intro: 'velmarind convierte lo que quieres de la vida en lo que haces hoy. Abajo hay un sistema completo, de principio a fin, para que veas su forma antes de construir el tuyo. Nada de esto está en tus datos: es una ilustración.',
    showcase: {
      goalTitle: 'Sacar 7.5 en el IELTS',
      sphere: 'Aprendizaje',
      deadline: 'vence el 14 mar',
      percent: 45,
      planTitle: 'Plan: seis meses hasta el examen',
      stages: stages([
        ['Etapa 1. Saber dónde estoy', ['Hacer un examen de prueba', 'Corregirlo y anotar los puntos débiles']],
        ['Etapa 2. Cerrar los puntos débiles', ['Veinte ejercicios de escritura', 'Diez sesiones de conversación']],
        ['Etapa 3. En forma para el examen', ['Tres exámenes de prueba completos con tiempo', 'Reservar el examen']],
      ]),
      habit: 'Hábito: treinta minutos de inglés cada día',
      reward: 'Recompensa: una película en inglés, sin subtítulos - 20 monedas',
      caption: 'Una meta, un plan, tres etapas, tareas en cada una, un hábito que alimenta la meta y una recompensa en la que gastar monedas. No necesitas todo. Una sola tarea sin ninguna meta encima es una forma legítima de usar la app.',
    },
    sections: [
      {
        id: 'hierarchy',
        title: 'La jerarquía',
        paragraphs: [
          'Una esfera, un área de tu vida, contiene metas. Una meta puede tener un plan. Un plan se divide en etapas. Una etapa contiene tareas. Completar una tarea hace subir la etapa, el plan y la meta que tiene encima, así que el progreso solo fluye hacia arriba.',
          'Nada de esto es obligatorio. Una tarea puede vivir sin etapa, sin meta y sin área. La jerarquía está ahí cuando quieres ver por qué haces algo, no es un impuesto que pagas para apuntar «llamar a la clínica».',
        ],
      },
      {
        id: 'difficulty',
        title: 'Dificultad y XP',
        paragraphs: [
          'La dificultad es cuánta resistencia te cuesta algo, no lo difícil que es objetivamente. «Llamar a la clínica» es trivial para una persona y difícil para otra. La misma tarea cambia con el tiempo: la primera carrera es difícil, la vigésima es fácil. Eso es correcto, no descuidado.',
          'XP = 0 es una opción legítima. Hay cosas que no quieres convertir en juego, y una tarea con cero XP sigue moviendo el progreso que tiene encima.',
        ],
        table: { head: ['Dificultad', 'XP', 'Monedas'], rows: difficultyRows('es') },
      },
      {
        id: 'xp',
        title: 'Cuánta XP dar',
        paragraphs: [
          'Los números solo significan algo unos junto a otros, así que mantén una sola escala: una tarea gana según su dificultad, y lo que está por encima de las tareas (una etapa, una meta) gana un extra de más o menos un cuarto de lo que contiene. Los formularios sugieren estos valores; cámbialos cuando algo te importe más o menos.',
          'Para hacerte una idea del ritmo: el nivel 2 pide 500 XP, y cada nivel siguiente necesita 400 más que el anterior (900, luego 1.300). Un día corriente de tres o cuatro tareas son 60 a 100 XP, así que el primer nivel llega en una semana aproximadamente y los siguientes van más despacio.',
        ],
        table: {
          head: ['Qué', 'Cuánto, por ejemplo'],
          rows: [
            ['Tarea', 'De 5 a 60, según la dificultad.\n«Reservar el examen», Trivial: 5. «Hacer un examen de prueba», Media: 25'],
            ['Racha', '4 por marca, la XP de la tarea en la última.\n«Correr 20 veces», Difícil: 19 x 4 + 40 = 116'],
            ['Hábito', 'De 3 a 10 por marca, 5 por defecto.\n«Leer 30 minutos»: 5 al día'],
            ['Extra de etapa', 'Cerca del 25 % de sus tareas.\nTareas 25 + 15 + 40 = 80, extra 20'],
            ['Extra de meta', 'Cerca del 25 % de todo lo que contiene.\nEtapas por 600 en total, extra 150'],
            ['Misión', 'La fija la app.\nDiaria 15 a 20, semanal 60 a 80'],
            ['Precio de una recompensa', 'En monedas, 1 moneda por 5 XP.\nUna noche de cine a 20 monedas son unas cuatro tareas medias'],
          ],
        },
      },
      {
        id: 'repeats',
        title: 'Cuatro formas de repetir algo',
        paragraphs: ['Esto es lo que más se confunde, así que merece treinta segundos.'],
        table: {
          head: ['Tipo', 'Qué es', 'Cuándo termina'],
          rows: [
            ['Tarea única', 'Una acción', 'Cuando la completas'],
            ['Tarea recurrente', 'Vuelve según una regla, por ejemplo cada lunes', 'Nunca, pero cada repetición es una tarea propia'],
            ['Racha', 'Necesita N repeticiones, por ejemplo veinte carreras', 'Cuando se alcanza el número'],
            ['Hábito', 'Una acción diaria o semanal sin fin, con una racha', 'Nunca. Es un ritmo, no un objetivo'],
          ],
        },
      },
      {
        id: 'schedule',
        title: 'Agenda y descanso',
        paragraphs: [
          'Las tareas con hora, los hábitos de hoy y los bloques de descanso aparecen en la agenda. Todo lo demás espera en el panel sin planificar hasta que lo coloques.',
          'El descanso es trabajo planificado, no un premio por trabajar. Un bloque de descanso es gratis, gana su propia XP y nunca hay que desbloquearlo terminando suficientes tareas.',
        ],
      },
      {
        id: 'rewards',
        title: 'Recompensas, monedas y penalizaciones',
        paragraphs: [
          'Hay dos monedas y hacen trabajos distintos. La XP es historia: decide tu nivel y nunca baja. Las monedas son un saldo: las ganas junto con la XP y las gastas en recompensas.',
          'Por eso las penalizaciones solo tocan las monedas. Perder un nivel por una mala semana te castigaría dos veces y borraría un camino que de verdad recorriste. Las penalizaciones están desactivadas por defecto y siguen siendo tu decisión.',
        ],
      },
    ] as readonly GuideSection[],
  },
});
