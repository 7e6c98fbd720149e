import type { TourCopy } from '../types';

export const de: TourCopy = {
  sections: {
    today: 'Heute',
    tasks: 'Aufgaben',
    goals: 'Ziele',
    habits: 'Gewohnheiten',
    schedule: 'Zeitplan',
    rewards: 'Belohnungen',
    progress: 'Fortschritt',
    agent: 'Agent',
    finish: 'Fertig',
  },
  steps: {
    'today.add': {
      title: 'Füge deine erste Aufgabe hinzu',
      body: 'Gib etwas Kleines ein, das du heute erledigst, und bestätige. Es erscheint direkt darunter.',
    },
    'today.tick': {
      title: 'Erledigt? Hak sie ab',
      body: 'Tippe auf den Kreis, wenn die Aufgabe erledigt ist. Die XP fließen in dein Level, und erledigte Aufgaben bringen die heutigen Quests voran.',
    },
    'today.quests': {
      title: 'Quests starten jeden Tag neu',
      body: 'Ist eine voll, tippe darauf, um Bonus-XP und Münzen einzusammeln. Nicht eingesammelte Quests verfallen mit dem Tag.',
    },
    'tasks.new': { title: 'Lege eine Aufgabe an', body: 'Tippe auf „Neue Aufgabe“, um das Formular zu öffnen.' },
    'tasks.form.title': {
      title: 'Benenne die Handlung',
      body: 'Schreib den nächsten handfesten Schritt, etwa „Einleitung entwerfen“, kein Thema wie „Portfolio“.',
    },
    'tasks.form.difficulty': {
      title: 'Die Schwierigkeit bestimmt die XP',
      body: 'Wähle, wie groß dein innerer Widerstand ist, nicht wie schwer es objektiv ist. Die XP richten sich nach deiner Wahl.',
    },
    'tasks.form.sphere': { title: 'Welcher Bereich', body: 'Der Bereich zeigt, wohin deine Mühe fließt. Lass ihn leer, wenn keiner passt.' },
    'tasks.form.link': {
      title: 'Mit einem Ziel verknüpfen',
      body: 'Verknüpfe die Aufgabe mit einem Ziel oder einer Etappe, damit sie dieses Ziel voranbringt, oder lass sie frei.',
    },
    'tasks.form.save': {
      title: 'Aufgabe speichern',
      body: 'Gib einen Titel ein und tippe dann auf „Aufgabe erstellen“. Der Knopf wird aktiv, sobald ein Titel da ist.',
    },
    'tasks.open': { title: 'Öffne deine Aufgabe', body: 'Tippe auf die eben angelegte Aufgabe, um alle Details zu sehen.' },
    'tasks.edit': { title: 'Ändere die Frist', body: 'Wähle hier ein neues Datum. Alles in der Aufgabe speichert sich von selbst.' },
    'goals.new': { title: 'Setz dir ein Ziel', body: 'Tippe auf „Neues Ziel“, um das Formular zu öffnen.' },
    'goals.form.title': {
      title: 'Eine Ziellinie',
      body: 'Benenne es so, dass du den Tag erkennst, an dem es erreicht ist: „21 km bis Dezember“, nicht „fit werden“.',
    },
    'goals.form.deadline': {
      title: 'Ein Datum macht es echt',
      body: 'Zu Beginn steht „Keine Frist“, gut für ein offenes Ziel. Wechsle zu „Datum“, damit es dringend wird: Ein Ziel ohne Datum kommt nie an. Ein grobes Datum reicht.',
    },
    'goals.form.stages': {
      title: 'In Etappen teilen',
      body: 'Schalte einen Plan ein, um das Ziel direkt hier in Etappen zu teilen. Das geht auch später.',
    },
    'goals.form.check': {
      title: 'Der schnelle Check',
      body: 'Er stellt die Fragen, an denen ein Ziel gelingt. Tippe auf einen Punkt, wenn er zutrifft.',
    },
    'goals.form.save': { title: 'Ziel speichern', body: 'Gib einen Namen ein und tippe auf „Ziel anlegen“.' },
    'goals.firstStep': {
      title: 'Der erste kleine Schritt',
      body: 'Das ist der erste Schritt zum Ziel. Speichere ihn oder schließ das Formular, beides ist in Ordnung.',
    },
    'goals.open': { title: 'Öffne dein Ziel', body: 'Tippe auf das eben angelegte Ziel.' },
    'goals.edit': { title: 'Bearbeiten mit dem Stift', body: 'Tippe auf den Stift, um Name, Datum oder Bereich zu ändern.' },
    'goals.edit.title': {
      title: 'Hier ändern',
      body: 'Ändere Name, Datum oder Bereich direkt in diesem Formular und tippe dann auf „Weiter“.',
    },
    'goals.edit.save': { title: 'Änderung speichern', body: 'Tippe auf „Speichern“.' },
    'goals.stage': {
      title: 'Füge eine Etappe hinzu',
      body: 'Eine Etappe ist ein sichtbares Ergebnis, ein paar Wochen Arbeit. Tippe auf den Knopf, um eine hinzuzufügen.',
    },
    'goals.stage.save': { title: 'Nach dem Ergebnis benennen', body: 'Schreib, was es geben wird, wenn die Etappe fertig ist, und speichere.' },
    'habits.new': { title: 'Starte eine Gewohnheit', body: 'Tippe auf „Neue Gewohnheit“, um das Formular zu öffnen.' },
    'habits.form.name': {
      title: 'Keine Ziellinie',
      body: 'Eine Gewohnheit hat kein Enddatum, sie wiederholt sich einfach. Benenne die Handlung: „20 Seiten lesen“.',
    },
    'habits.form.polarity': {
      title: 'Aufbauen oder ablegen',
      body: 'Positiv, um eine Gewohnheit aufzubauen, negativ, um eine abzulegen. Eine negative Gewohnheit zählt Ausrutscher statt Check-ins.',
    },
    'habits.form.cadence': {
      title: 'Wie oft',
      body: 'Täglich, werktags oder ein paar Mal pro Woche. Die Serie wächst an den Tagen, an denen du eincheckst.',
    },
    'habits.form.save': { title: 'Gewohnheit speichern', body: 'Gib einen Namen ein und tippe auf „Erstellen“.' },
    'habits.checkIn': {
      title: 'Hak sie ab',
      body: 'Hake das Kästchen ab, um die Gewohnheit für heute einzuchecken. Das bringt XP und startet die Serie.',
    },
    'habits.open': { title: 'Öffne die Gewohnheit', body: 'Tippe auf die Gewohnheit, um ihre Serie und ihren Verlauf zu sehen.' },
    'habits.edit': { title: 'Bearbeiten mit dem Stift', body: 'Tippe auf den Stift, um die Gewohnheit zu ändern.' },
    'habits.edit.name': {
      title: 'Hier ändern',
      body: 'Ändere Name, Rhythmus oder XP direkt in diesem Formular und tippe dann auf „Weiter“.',
    },
    'habits.edit.save': { title: 'Änderung speichern', body: 'Tippe auf „Speichern“.' },
    'schedule.slot': { title: 'Plane etwas Zeit ein', body: 'Tippe auf dieses freie Zeitfenster, um einen Block in deinen Tag zu setzen.' },
    'schedule.form.type': {
      title: 'Welche Art von Zeit',
      body: '„Belegt“ blockt Zeit, „Ruhe“ ist geplante Erholung, und „Aufgabe“ legt eine deiner Aufgaben hierher.',
    },
    'schedule.form.time': {
      title: 'Beginn und Ende',
      body: 'Leg fest, wann der Block beginnt und endet. Das angetippte Zeitfenster ist schon eingetragen.',
    },
    'schedule.form.save': { title: 'Hinzufügen', body: 'Tippe auf „Hinzufügen“, um den Block in deinen Zeitplan zu setzen.' },
    'schedule.block': { title: 'Einen Block ändern', body: 'Tippe auf deinen Block, um ihn zu öffnen.' },
    'schedule.edit.time': { title: 'Verschieben', body: 'Ändere Beginn oder Ende direkt hier und tippe dann auf „Weiter“.' },
    'schedule.edit.save': { title: 'Änderung speichern', body: 'Tippe auf „Speichern“, um den Block zu verschieben.' },
    'rewards.new': { title: 'Lege eine Belohnung an', body: 'Tippe auf „Neue Belohnung“, um das Formular zu öffnen.' },
    'rewards.form.category': {
      title: 'Kostenlos oder bezahlt',
      body: '„Erholung“ ist kostenlos und immer verfügbar. Ein „Bonus“ kostet Münzen, die du verdienst.',
    },
    'rewards.form.save': { title: 'Benennen und speichern', body: 'Schreib, was die Belohnung ist, und tippe dann auf „Erstellen“.' },
    'rewards.row': {
      title: 'Münzen, nicht XP',
      body: 'Münzen bekommst du für Aufgaben und Quests, ausgegeben werden sie hier. XP sinken nie.',
    },
    'progress.level': { title: 'Dein Level', body: 'Jedes bisschen XP füllt diesen Ring. Ein voller Ring ist das nächste Level.' },
    'progress.period': {
      title: 'Wechsle den Zeitraum',
      body: 'Ändere den Zeitraum, um deinen Verlauf über eine Woche, einen Monat oder länger zu sehen.',
    },
    'agent.entry': {
      title: 'Frag den Agenten',
      body: 'Er kann deinen Tag planen oder Aufgaben und Ziele für dich bearbeiten. Dafür braucht er einen OpenRouter-Schlüssel.',
    },
    'finish.done': {
      title: 'Das war die Tour',
      body: 'Jetzt weißt du, wie du Dinge anlegst und änderst. Die Tour kannst du in den Einstellungen wiederholen, wo die Anleitung die Methode ausführlich erklärt.',
    },
  },
  ui: {
    next: 'Weiter',
    finish: 'Fertig',
    skipStep: 'Schritt überspringen',
    skipSection: 'Abschnitt überspringen',
    endTour: 'Tour beenden',
    more: 'Weitere Optionen',
    resume: 'Tour fortsetzen',
    startTitle: 'Eine kurze Tour',
    startBody: 'Auf jedem Bildschirm legst du ein paar echte Dinge an und änderst sie, etwa fünf Minuten. Nimm den Haken bei allem heraus, was du nicht brauchst.',
    start: 'Starten',
    notNow: 'Nicht jetzt',
    settingsRow: 'Tour machen',
    settingsRowDesc: 'Führt noch einmal durch jeden Bildschirm und lässt dich dabei echte Dinge anlegen und ändern',
    progress: (section: string, index: number, total: number) => `${section} · ${index}/${total}`,
  },
};
