import { defineTexts } from './texts';

/** Help topics shown by the help hint, by topic id. */
export const HELP = defineTexts({
  en: {
    taskType: {
      title: 'Single, recurring, streak',
      body: 'Single: done once, then it is finished. Recurring: comes back on a rhythm (daily, weekdays, days you pick); finishing one creates the next, and it never moves a goal. Streak: one task you check in on until you reach a count, like "run 20 times"; each check-in pays a little, the finish pays the rest.',
    },
    difficulty: {
      title: 'What difficulty means',
      body: 'How much the task resists you, not how hard it is in general: calling the clinic is Trivial for one person and Hard for another. It sets the XP and how far the task moves its stage. Most tasks are Easy or Medium; Epic is rare and usually a stage in disguise.',
    },
    escrow: {
      title: 'Hold XP until the stage closes',
      body: 'With this on, a task inside a stage pays part of its XP when you finish it and holds the rest until the whole stage is done. It rewards finishing, not just starting. Turning it off pays out everything held.',
    },
    quests: {
      title: 'Quests',
      body: 'Small targets for the day, renewed every morning at your day start. When a bar fills, tap the quest to collect its bonus XP and coins. A quest you do not collect lapses with the day.',
    },
    loadNorm: {
      title: 'Daily load norm',
      body: 'How much task weight an ordinary day holds, in difficulty points (Trivial 1, Easy 2, Medium 3, Hard 5, Epic 8). The day plan compares against it and quests scale with it. Raise it if you routinely do more, lower it for a lighter season.',
    },
    bonusXp: {
      title: 'How much bonus XP',
      body: 'Paid once, when the whole stage or goal is done, on top of what its tasks earned. A good default is about a quarter of everything inside: tasks worth 80 in a stage, bonus 20; stages worth 600 in a goal, bonus 150. Go higher for something that matters a lot to you, 0 is fine too. Settings > How this works has the full scale.',
    },
  },
  ru: {
    taskType: {
      title: 'Разовая, повторяющаяся, серия',
      body: 'Разовая: делается один раз, и всё. Повторяющаяся: возвращается по ритму (каждый день, по будням, в выбранные дни); выполнение создаёт следующую, и цель она не двигает. Серия: одна задача, в которой вы отмечаетесь, пока не наберёте число, например «пробежать 20 раз»; каждая отметка приносит немного, финиш — остальное.',
    },
    difficulty: {
      title: 'Что значит сложность',
      body: 'Насколько задача сопротивляется именно вам, а не насколько она трудна вообще: позвонить в клинику для одного — пустяк, для другого — сложно. Сложность задаёт XP и то, насколько задача продвигает свой этап. Большинство задач — лёгкие или средние; эпичные редки и обычно оказываются замаскированным этапом.',
    },
    escrow: {
      title: 'Придерживать XP до закрытия этапа',
      body: 'Когда это включено, задача внутри этапа при выполнении выплачивает часть XP, а остальное придерживает, пока не завершён весь этап. Так награждается доведение до конца, а не только начало. При выключении всё придержанное выплачивается.',
    },
    quests: {
      title: 'Квесты',
      body: 'Небольшие цели на день, обновляются каждое утро в начале вашего дня. Когда шкала заполнится, нажмите на квест, чтобы забрать бонусные XP и монеты. Незабранный квест сгорает вместе с днём.',
    },
    loadNorm: {
      title: 'Дневная норма нагрузки',
      body: 'Сколько веса задач вмещает обычный день, в очках сложности (пустяк 1, легко 2, средне 3, сложно 5, эпично 8). С ней сравнивается план дня, по ней масштабируются квесты. Поднимите её, если обычно делаете больше, опустите на более лёгкий период.',
    },
    bonusXp: {
      title: 'Сколько бонусного XP',
      body: 'Выплачивается один раз, когда завершён весь этап или цель, сверх того, что принесли задачи. Хорошая отправная точка — около четверти всего, что внутри: задачи на 80 в этапе — бонус 20; этапы на 600 в цели — бонус 150. Ставьте больше для того, что для вас особенно важно; 0 тоже подходит. Полная шкала — в Настройки > Как это работает.',
    },
  },
  uk: {
    taskType: {
      title: 'Разова, повторювана, серія',
      body: 'Разова: робиться один раз, і все. Повторювана: повертається за ритмом (щодня, у будні, у вибрані дні); виконання створює наступну, і ціль вона не рухає. Серія: одне завдання, у якому ви відмічаєтеся, доки не наберете число, наприклад «пробігти 20 разів»; кожна відмітка дає трохи, фініш — решту.',
    },
    difficulty: {
      title: 'Що означає складність',
      body: 'Наскільки завдання опирається саме вам, а не наскільки воно важке взагалі: зателефонувати в клініку для одного — дрібниця, для іншого — складно. Складність визначає XP і те, наскільки завдання просуває свій етап. Більшість завдань — легкі або середні; епічні рідкісні й зазвичай є замаскованим етапом.',
    },
    escrow: {
      title: 'Притримувати XP до закриття етапу',
      body: 'Коли це ввімкнено, завдання всередині етапу під час виконання виплачує частину XP, а решту притримує, доки не завершено весь етап. Так винагороджується доведення до кінця, а не лише початок. Після вимкнення все притримане виплачується.',
    },
    quests: {
      title: 'Квести',
      body: 'Невеликі цілі на день, оновлюються щоранку на початку вашого дня. Коли шкала заповниться, натисніть квест, щоб забрати бонусні XP і монети. Незабраний квест згорає разом із днем.',
    },
    loadNorm: {
      title: 'Денна норма навантаження',
      body: 'Скільки ваги завдань вміщує звичайний день, в очках складності (дрібниця 1, легко 2, середньо 3, складно 5, епічно 8). З нею порівнюється план дня, за нею масштабуються квести. Підніміть її, якщо зазвичай робите більше, знизьте на легший період.',
    },
    bonusXp: {
      title: 'Скільки бонусного XP',
      body: 'Виплачується один раз, коли завершено весь етап або ціль, понад те, що принесли завдання. Добра відправна точка — близько чверті всього, що всередині: завдання на 80 в етапі — бонус 20; етапи на 600 у цілі — бонус 150. Ставте більше для того, що для вас особливо важливе; 0 теж підходить. Повна шкала — у Налаштування > Як це працює.',
    },
  },
  ro: {
    taskType: {
      title: 'Unică, recurentă, serie',
      body: 'Unică: se face o dată și gata. Recurentă: revine într-un ritm (zilnic, în zilele lucrătoare, în zilele alese); terminarea uneia o creează pe următoarea și nu mișcă niciun obiectiv. Serie: o singură sarcină la care bifezi până atingi un număr, de exemplu „aleargă de 20 de ori”; fiecare bifare aduce puțin, finalul aduce restul.',
    },
    difficulty: {
      title: 'Ce înseamnă dificultatea',
      body: 'Cât ți se opune ție sarcina, nu cât de grea e în general: un telefon la clinică e banal pentru cineva și greu pentru altcineva. Dificultatea stabilește XP-ul și cât de mult avansează sarcina etapa ei. Cele mai multe sarcini sunt ușoare sau medii; cele epice sunt rare și de obicei o etapă deghizată.',
    },
    escrow: {
      title: 'Reține XP până se închide etapa',
      body: 'Când e activat, o sarcină dintr-o etapă plătește o parte din XP când o termini și reține restul până e gata toată etapa. Răsplătește terminarea, nu doar începutul. La dezactivare se plătește tot ce era reținut.',
    },
    quests: {
      title: 'Misiuni',
      body: 'Ținte mici pentru ziua de azi, reînnoite în fiecare dimineață la începutul zilei tale. Când se umple bara, apasă pe misiune ca să iei XP-ul bonus și monedele. O misiune pe care nu o iei expiră odată cu ziua.',
    },
    loadNorm: {
      title: 'Norma zilnică de încărcare',
      body: 'Câtă greutate de sarcini încape într-o zi obișnuită, în puncte de dificultate (Banal 1, Ușor 2, Mediu 3, Greu 5, Epic 8). Planul zilei se compară cu ea, iar misiunile se scalează după ea. Crește-o dacă faci de obicei mai mult, scade-o pentru o perioadă mai ușoară.',
    },
    bonusXp: {
      title: 'Cât XP bonus',
      body: 'Se plătește o singură dată, când e gata toată etapa sau tot obiectivul, peste ce au adus sarcinile. Un punct de plecare bun e cam un sfert din tot ce e înăuntru: sarcini de 80 într-o etapă, bonus 20; etape de 600 într-un obiectiv, bonus 150. Pune mai mult pentru ceva ce contează mult pentru tine; și 0 e în regulă. Scala completă e în Setări > Cum funcționează.',
    },
  },
  de: {
    taskType: {
      title: 'Einmalig, wiederkehrend, Serie',
      body: 'Einmalig: wird einmal erledigt, dann ist sie fertig. Wiederkehrend: kommt in einem Rhythmus wieder (täglich, werktags, an gewählten Tagen); das Erledigen erzeugt die nächste, und ein Ziel bewegt sie nie. Serie: eine Aufgabe, bei der du eincheckst, bis eine Zahl erreicht ist, etwa „20-mal laufen“; jedes Einchecken bringt ein wenig, der Abschluss den Rest.',
    },
    difficulty: {
      title: 'Was Schwierigkeit bedeutet',
      body: 'Wie sehr sich die Aufgabe dir widersetzt, nicht wie schwer sie allgemein ist: In der Praxis anzurufen ist für die eine Person trivial und für die andere schwer. Sie bestimmt die XP und wie weit die Aufgabe ihre Etappe voranbringt. Die meisten Aufgaben sind leicht oder mittel; episch ist selten und meist eine verkleidete Etappe.',
    },
    escrow: {
      title: 'XP bis zum Etappenabschluss zurückhalten',
      body: 'Ist dies an, zahlt eine Aufgabe in einer Etappe beim Erledigen einen Teil ihrer XP aus und hält den Rest zurück, bis die ganze Etappe fertig ist. Belohnt wird das Abschließen, nicht nur das Anfangen. Beim Ausschalten wird alles Zurückgehaltene ausgezahlt.',
    },
    quests: {
      title: 'Quests',
      body: 'Kleine Tagesziele, jeden Morgen zu deinem Tagesbeginn erneuert. Ist ein Balken voll, tippe auf die Quest, um Bonus-XP und Münzen einzusammeln. Eine nicht eingesammelte Quest verfällt mit dem Tag.',
    },
    loadNorm: {
      title: 'Tägliche Lastnorm',
      body: 'Wie viel Aufgabengewicht ein gewöhnlicher Tag trägt, in Schwierigkeitspunkten (Trivial 1, Leicht 2, Mittel 3, Schwer 5, Episch 8). Der Tagesplan wird damit verglichen, die Quests richten sich danach. Erhöhe sie, wenn du regelmäßig mehr schaffst, senke sie für eine ruhigere Zeit.',
    },
    bonusXp: {
      title: 'Wie viel Bonus-XP',
      body: 'Wird einmal gezahlt, wenn die ganze Etappe oder das ganze Ziel erledigt ist, zusätzlich zu dem, was die Aufgaben eingebracht haben. Ein guter Richtwert ist etwa ein Viertel von allem darin: Aufgaben im Wert von 80 in einer Etappe, Bonus 20; Etappen im Wert von 600 in einem Ziel, Bonus 150. Geh höher bei etwas, das dir viel bedeutet; 0 ist auch in Ordnung. Die ganze Skala steht unter Einstellungen > So funktioniert es.',
    },
  },
  fr: {
    taskType: {
      title: 'Unique, récurrente, série',
      body: 'Unique : faite une fois, puis terminée. Récurrente : revient à un rythme (tous les jours, en semaine, les jours choisis) ; en terminer une crée la suivante, et elle ne fait jamais avancer un objectif. Série : une tâche où vous pointez jusqu’à atteindre un nombre, comme « courir 20 fois » ; chaque pointage rapporte un peu, la fin rapporte le reste.',
    },
    difficulty: {
      title: 'Ce que signifie la difficulté',
      body: 'À quel point la tâche vous résiste, à vous, et non sa difficulté en général : appeler la clinique est trivial pour l’un et difficile pour l’autre. Elle fixe l’XP et de combien la tâche fait avancer son étape. La plupart des tâches sont faciles ou moyennes ; l’épique est rare et cache souvent une étape.',
    },
    escrow: {
      title: 'Retenir l’XP jusqu’à la clôture de l’étape',
      body: 'Activé, une tâche d’une étape verse une partie de son XP quand vous la terminez et retient le reste jusqu’à ce que toute l’étape soit finie. On récompense le fait de finir, pas seulement de commencer. Le désactiver verse tout ce qui était retenu.',
    },
    quests: {
      title: 'Quêtes',
      body: 'De petits objectifs pour la journée, renouvelés chaque matin au début de votre journée. Quand une barre est pleine, touchez la quête pour récupérer son XP et ses pièces bonus. Une quête non récupérée expire avec la journée.',
    },
    loadNorm: {
      title: 'Charge quotidienne normale',
      body: 'Le poids de tâches que tient une journée ordinaire, en points de difficulté (Trivial 1, Facile 2, Moyen 3, Difficile 5, Épique 8). Le plan du jour s’y compare et les quêtes s’y ajustent. Augmentez-la si vous en faites régulièrement plus, baissez-la pour une période plus légère.',
    },
    bonusXp: {
      title: 'Combien d’XP bonus',
      body: 'Versé une fois, quand toute l’étape ou tout l’objectif est terminé, en plus de ce que ses tâches ont rapporté. Un bon point de départ est environ un quart de tout ce qu’il contient : des tâches valant 80 dans une étape, bonus 20 ; des étapes valant 600 dans un objectif, bonus 150. Montez pour ce qui compte beaucoup pour vous ; 0 convient aussi. L’échelle complète est dans Réglages > Comment ça marche.',
    },
  },
  es: {
    taskType: {
      title: 'Única, recurrente, racha',
      body: 'Única: se hace una vez y queda terminada. Recurrente: vuelve con un ritmo (a diario, entre semana, los días que elijas); completar una crea la siguiente y nunca mueve una meta. Racha: una tarea en la que marcas hasta llegar a un número, como «correr 20 veces»; cada marca paga un poco y el final paga el resto.',
    },
    difficulty: {
      title: 'Qué significa la dificultad',
      body: 'Cuánto se te resiste la tarea a ti, no lo difícil que es en general: llamar a la clínica es trivial para una persona y difícil para otra. Fija la XP y cuánto avanza la tarea su etapa. La mayoría de las tareas son fáciles o medias; la épica es rara y suele ser una etapa disfrazada.',
    },
    escrow: {
      title: 'Retener XP hasta cerrar la etapa',
      body: 'Con esto activado, una tarea dentro de una etapa paga parte de su XP al completarla y retiene el resto hasta que toda la etapa esté hecha. Premia terminar, no solo empezar. Al desactivarlo se paga todo lo retenido.',
    },
    quests: {
      title: 'Misiones',
      body: 'Pequeños objetivos del día, renovados cada mañana al inicio de tu día. Cuando una barra se llena, toca la misión para cobrar su XP y monedas extra. Una misión que no cobras caduca con el día.',
    },
    loadNorm: {
      title: 'Carga diaria normal',
      body: 'Cuánto peso de tareas cabe en un día corriente, en puntos de dificultad (Trivial 1, Fácil 2, Media 3, Difícil 5, Épica 8). El plan del día se compara con ella y las misiones se ajustan a ella. Súbela si sueles hacer más, bájala para una temporada más ligera.',
    },
    bonusXp: {
      title: 'Cuánta XP extra',
      body: 'Se paga una vez, cuando toda la etapa o la meta está hecha, además de lo que ganaron sus tareas. Un buen punto de partida es cerca de un cuarto de todo lo que contiene: tareas por 80 en una etapa, extra 20; etapas por 600 en una meta, extra 150. Sube más para algo que te importa mucho; 0 también vale. La escala completa está en Ajustes > Cómo funciona.',
    },
  },
});

/** Advice for naming and filling a goal stage. */
export const STAGE_METHOD = defineTexts({
  en: {
    hint: 'A good stage ends in something you can see: "long run reaches 15 km", not "train more". Aim for one to four weeks and three to seven tasks.',
    placeholder: 'e.g. Long run reaches 15 km',
    emptyStage: "List the three to seven tasks that together produce this stage's result. Progress counts them by difficulty.",
  },
  ru: {
    hint: 'Хороший этап заканчивается чем-то видимым: «длинная пробежка — 15 км», а не «больше тренироваться». Ориентируйтесь на одну–четыре недели и три–семь задач.',
    placeholder: 'напр. Длинная пробежка — 15 км',
    emptyStage: 'Перечислите три–семь задач, которые вместе дают результат этого этапа. Прогресс считает их по сложности.',
  },
  uk: {
    hint: 'Добрий етап закінчується чимось видимим: «довга пробіжка — 15 км», а не «більше тренуватися». Орієнтуйтеся на один–чотири тижні й три–сім завдань.',
    placeholder: 'напр. Довга пробіжка — 15 км',
    emptyStage: 'Перелічіть три–сім завдань, які разом дають результат цього етапу. Прогрес рахує їх за складністю.',
  },
  ro: {
    hint: 'O etapă bună se termină cu ceva ce se vede: „alergarea lungă ajunge la 15 km”, nu „mă antrenez mai mult”. Țintește una până la patru săptămâni și trei până la șapte sarcini.',
    placeholder: 'de ex. Alergarea lungă ajunge la 15 km',
    emptyStage: 'Enumeră cele trei până la șapte sarcini care împreună dau rezultatul acestei etape. Progresul le numără după dificultate.',
  },
  de: {
    hint: 'Eine gute Etappe endet mit etwas Sichtbarem: „langer Lauf erreicht 15 km“, nicht „mehr trainieren“. Plane ein bis vier Wochen und drei bis sieben Aufgaben.',
    placeholder: 'z. B. Langer Lauf erreicht 15 km',
    emptyStage: 'Liste die drei bis sieben Aufgaben auf, die zusammen das Ergebnis dieser Etappe ergeben. Der Fortschritt zählt sie nach Schwierigkeit.',
  },
  fr: {
    hint: 'Une bonne étape se termine par quelque chose de visible : « la sortie longue atteint 15 km », pas « m’entraîner plus ». Visez une à quatre semaines et trois à sept tâches.',
    placeholder: 'ex. La sortie longue atteint 15 km',
    emptyStage: 'Listez les trois à sept tâches qui, ensemble, produisent le résultat de cette étape. La progression les compte selon leur difficulté.',
  },
  es: {
    hint: 'Una buena etapa termina en algo que se ve: «la tirada larga llega a 15 km», no «entrenar más». Apunta a entre una y cuatro semanas y entre tres y siete tareas.',
    placeholder: 'p. ej. La tirada larga llega a 15 km',
    emptyStage: 'Enumera las tres a siete tareas que juntas producen el resultado de esta etapa. El progreso las cuenta según su dificultad.',
  },
});
