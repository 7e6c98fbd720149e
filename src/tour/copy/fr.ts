import type { TourCopy } from '../types';

export const fr: TourCopy = {
  sections: {
    today: 'Aujourd’hui',
    tasks: 'Tâches',
    goals: 'Objectifs',
    habits: 'Habitudes',
    schedule: 'Planning',
    rewards: 'Récompenses',
    progress: 'Progrès',
    agent: 'Agent',
    finish: 'Terminé',
  },
  steps: {
    'today.add': {
      title: 'Ajoutez votre première tâche',
      body: 'Tapez une petite chose que vous ferez aujourd’hui et validez. Elle apparaît juste en dessous.',
    },
    'today.tick': {
      title: 'C’est fait ? Cochez-la',
      body: 'Touchez le cercle quand la tâche est faite. Les XP vont à votre niveau, et les tâches terminées font avancer les quêtes du jour.',
    },
    'today.quests': {
      title: 'Les quêtes se renouvellent chaque jour',
      body: 'Quand une quête est pleine, touchez-la pour récupérer ses XP et pièces bonus. Les quêtes non récupérées expirent avec la journée.',
    },
    'tasks.new': { title: 'Créez une tâche', body: 'Appuyez sur « Nouvelle tâche » pour ouvrir le formulaire.' },
    'tasks.form.title': {
      title: 'Nommez-la par l’action',
      body: 'Écrivez le prochain pas concret, comme « rédiger l’introduction », pas un sujet comme « portfolio ».',
    },
    'tasks.form.difficulty': {
      title: 'La difficulté fixe les XP',
      body: 'Choisissez selon votre résistance à la faire, pas selon sa difficulté objective. Les XP suivent votre choix.',
    },
    'tasks.form.sphere': { title: 'Quelle sphère', body: 'La sphère montre où va votre effort. Laissez-la vide si aucune ne convient.' },
    'tasks.form.link': {
      title: 'Rattachez-la à un objectif',
      body: 'Liez la tâche à un objectif ou à une étape pour qu’elle le fasse avancer, ou laissez-la libre.',
    },
    'tasks.form.save': {
      title: 'Enregistrez la tâche',
      body: 'Saisissez un titre, puis appuyez sur « Créer la tâche ». Le bouton s’active dès qu’il y a un titre.',
    },
    'tasks.open': { title: 'Ouvrez votre tâche', body: 'Touchez la tâche que vous venez de créer pour voir tous ses détails.' },
    'tasks.edit': { title: 'Changez l’échéance', body: 'Choisissez ici une nouvelle date. Tout dans la tâche s’enregistre tout seul.' },
    'goals.new': { title: 'Lancez un objectif', body: 'Appuyez sur « Nouvel objectif » pour ouvrir le formulaire.' },
    'goals.form.title': {
      title: 'Une ligne d’arrivée',
      body: 'Nommez-le de façon à reconnaître le jour où il est atteint : « 21 km d’ici décembre », pas « être en forme ».',
    },
    'goals.form.deadline': {
      title: 'Une date le rend réel',
      body: 'Il commence en « Sans échéance », ce qui convient à un objectif ouvert. Passez à « Date » pour le rendre urgent : un objectif sans date n’aboutit jamais. Une date approximative suffit.',
    },
    'goals.form.stages': {
      title: 'Découpez-le en étapes',
      body: 'Activez un plan pour découper l’objectif en étapes ici même. Vous pouvez aussi le faire plus tard.',
    },
    'goals.form.check': {
      title: 'La vérification rapide',
      body: 'Elle pose les questions qui font qu’un objectif fonctionne. Touchez un point quand il est vrai.',
    },
    'goals.form.save': { title: 'Enregistrez l’objectif', body: 'Saisissez un nom et appuyez sur « Créer l’objectif ».' },
    'goals.firstStep': {
      title: 'Le premier petit pas',
      body: 'Voici le premier pas vers l’objectif. Enregistrez-le ou fermez le formulaire, les deux conviennent.',
    },
    'goals.open': { title: 'Ouvrez votre objectif', body: 'Touchez l’objectif que vous venez de créer.' },
    'goals.edit': { title: 'Modifiez avec le crayon', body: 'Appuyez sur le crayon pour changer le nom, la date ou la sphère.' },
    'goals.edit.title': {
      title: 'Modifiez ici',
      body: 'Modifiez le nom, la date ou la sphère directement dans ce formulaire, puis appuyez sur « Suivant ».',
    },
    'goals.edit.save': { title: 'Enregistrez la modification', body: 'Appuyez sur « Enregistrer ».' },
    'goals.stage': {
      title: 'Ajoutez une étape',
      body: 'Une étape est un résultat visible, quelques semaines de travail. Appuyez sur le bouton pour en ajouter une.',
    },
    'goals.stage.save': { title: 'Nommez-la par son résultat', body: 'Écrivez ce qui existera une fois l’étape terminée, puis enregistrez.' },
    'habits.new': { title: 'Lancez une habitude', body: 'Appuyez sur « Nouvelle habitude » pour ouvrir le formulaire.' },
    'habits.form.name': {
      title: 'Pas de ligne d’arrivée',
      body: 'Une habitude n’a pas de date de fin, elle se répète, tout simplement. Nommez l’action : « lire 20 pages ».',
    },
    'habits.form.polarity': {
      title: 'Prendre ou perdre',
      body: 'Positive pour prendre une habitude, négative pour en perdre une. Une habitude négative compte les écarts au lieu des validations.',
    },
    'habits.form.cadence': {
      title: 'À quelle fréquence',
      body: 'Tous les jours, en semaine ou quelques fois par semaine. La série grandit les jours où vous validez.',
    },
    'habits.form.save': { title: 'Enregistrez l’habitude', body: 'Saisissez un nom et appuyez sur « Créer ».' },
    'habits.checkIn': {
      title: 'Validez-la',
      body: 'Cochez la case pour valider l’habitude aujourd’hui. Cela rapporte des XP et lance la série.',
    },
    'habits.open': { title: 'Ouvrez l’habitude', body: 'Touchez l’habitude pour voir sa série et son historique.' },
    'habits.edit': { title: 'Modifiez avec le crayon', body: 'Appuyez sur le crayon pour modifier l’habitude.' },
    'habits.edit.name': {
      title: 'Modifiez ici',
      body: 'Modifiez le nom, la fréquence ou les XP directement dans ce formulaire, puis appuyez sur « Suivant ».',
    },
    'habits.edit.save': { title: 'Enregistrez la modification', body: 'Appuyez sur « Enregistrer ».' },
    'schedule.slot': { title: 'Réservez du temps', body: 'Touchez ce créneau libre pour placer un bloc dans votre journée.' },
    'schedule.form.type': {
      title: 'Quel genre de temps',
      body: '« Occupé » bloque du temps, « Repos » est une récupération prévue, et « Tâche » place ici l’une de vos tâches.',
    },
    'schedule.form.time': {
      title: 'Début et fin',
      body: 'Indiquez quand le bloc commence et finit. Le créneau touché est déjà renseigné.',
    },
    'schedule.form.save': { title: 'Ajoutez-le', body: 'Appuyez sur « Ajouter » pour placer le bloc dans votre planning.' },
    'schedule.block': { title: 'Modifiez un bloc', body: 'Touchez votre bloc pour l’ouvrir.' },
    'schedule.edit.time': {
      title: 'Déplacez-le',
      body: 'Changez l’heure de début ou de fin ici même, puis appuyez sur « Suivant ».',
    },
    'schedule.edit.save': { title: 'Enregistrez la modification', body: 'Appuyez sur « Enregistrer » pour déplacer le bloc.' },
    'rewards.new': { title: 'Créez une récompense', body: 'Appuyez sur « Nouvelle récompense » pour ouvrir le formulaire.' },
    'rewards.form.category': {
      title: 'Gratuite ou payante',
      body: 'La « Récupération » est gratuite et toujours disponible. Un « Bonus » coûte des pièces que vous gagnez.',
    },
    'rewards.form.save': {
      title: 'Nommez-la et enregistrez',
      body: 'Écrivez en quoi consiste la récompense, puis appuyez sur « Créer ».',
    },
    'rewards.row': {
      title: 'Des pièces, pas des XP',
      body: 'Les pièces viennent des tâches et des quêtes et se dépensent ici. Les XP ne baissent jamais.',
    },
    'progress.level': { title: 'Votre niveau', body: 'Chaque point d’XP remplit cet anneau. Un anneau plein, c’est le niveau suivant.' },
    'progress.period': {
      title: 'Changez de période',
      body: 'Changez la période pour voir votre tendance sur une semaine, un mois ou plus.',
    },
    'agent.entry': {
      title: 'Demandez à l’agent',
      body: 'Il peut planifier votre journée ou modifier des tâches et des objectifs pour vous. Il lui faut une clé OpenRouter.',
    },
    'finish.done': {
      title: 'La visite est terminée',
      body: 'Vous savez maintenant créer et modifier des éléments. Refaites la visite depuis les Réglages, où le guide explique la méthode en détail.',
    },
  },
  ui: {
    next: 'Suivant',
    finish: 'Terminer',
    skipStep: 'Passer l’étape',
    skipSection: 'Passer la section',
    endTour: 'Quitter la visite',
    more: 'Plus d’options',
    resume: 'Reprendre la visite',
    startTitle: 'Une visite rapide',
    startBody: 'Sur chaque écran, vous créerez quelques vrais éléments puis les modifierez, environ cinq minutes. Décochez ce dont vous n’avez pas besoin.',
    start: 'Commencer',
    notNow: 'Pas maintenant',
    settingsRow: 'Faire la visite',
    settingsRowDesc: 'Reparcourt chaque écran en vous faisant créer et modifier de vrais éléments',
    progress: (section: string, index: number, total: number) => `${section} · ${index}/${total}`,
  },
};
