import type { TourCopy } from '../types';

export const ro: TourCopy = {
  sections: {
    today: 'Astăzi',
    tasks: 'Sarcini',
    goals: 'Obiective',
    habits: 'Obiceiuri',
    schedule: 'Program',
    rewards: 'Recompense',
    progress: 'Progres',
    agent: 'Agent',
    finish: 'Gata',
  },
  steps: {
    'today.add': { title: 'Adaugă prima sarcină', body: 'Scrie ceva mic pe care îl faci azi și confirmă. Apare chiar dedesubt.' },
    'today.tick': {
      title: 'Gata? Bifeaz-o',
      body: 'Apasă pe cerc când sarcina e gata. XP-ul merge la nivelul tău, iar sarcinile închise avansează misiunile de azi.',
    },
    'today.quests': {
      title: 'Misiunile se reînnoiesc zilnic',
      body: 'Când una se umple, apasă pe ea ca să iei XP-ul bonus și monedele. Misiunile neluate expiră odată cu ziua.',
    },
    'tasks.new': { title: 'Creează o sarcină', body: 'Apasă „Sarcină nouă” ca să deschizi formularul.' },
    'tasks.form.title': {
      title: 'Numește acțiunea',
      body: 'Scrie următorul pas concret, de pildă „schițează introducerea”, nu o temă precum „portofoliu”.',
    },
    'tasks.form.difficulty': {
      title: 'Dificultatea stabilește XP-ul',
      body: 'Alege cât de mult te împotrivești să o faci, nu cât de grea e obiectiv. XP-ul urmează alegerea.',
    },
    'tasks.form.sphere': { title: 'Ce sferă', body: 'Sfera arată unde îți merge efortul. Las-o goală dacă nu se potrivește niciuna.' },
    'tasks.form.link': {
      title: 'Leag-o de un obiectiv',
      body: 'Leagă sarcina de un obiectiv sau de o etapă ca să-l miște înainte, sau las-o liberă.',
    },
    'tasks.form.save': {
      title: 'Salvează sarcina',
      body: 'Scrie un titlu, apoi apasă „Creează sarcina”. Butonul devine activ imediat ce există un titlu.',
    },
    'tasks.open': { title: 'Deschide sarcina', body: 'Apasă pe sarcina pe care tocmai ai creat-o ca să-i vezi toate detaliile.' },
    'tasks.edit': { title: 'Schimbă termenul', body: 'Alege aici o dată nouă. Totul în sarcină se salvează singur.' },
    'goals.new': { title: 'Pornește un obiectiv', body: 'Apasă „Obiectiv nou” ca să deschizi formularul.' },
    'goals.form.title': {
      title: 'O linie de sosire',
      body: 'Numește-l așa încât să recunoști ziua în care e atins: „21 km până în decembrie”, nu „să mă pun în formă”.',
    },
    'goals.form.deadline': {
      title: 'O dată îl face real',
      body: 'Pornește cu „Fără termen”, potrivit pentru un obiectiv deschis. Treci pe „Dată” ca să devină urgent: un obiectiv fără dată nu ajunge niciodată la capăt. O dată aproximativă e de ajuns.',
    },
    'goals.form.stages': {
      title: 'Împarte-l în etape',
      body: 'Pornește un plan ca să împarți obiectivul în etape chiar aici. Poți face asta și mai târziu.',
    },
    'goals.form.check': {
      title: 'Verificarea rapidă',
      body: 'Pune întrebările care fac un obiectiv să funcționeze. Apasă pe un punct când e adevărat.',
    },
    'goals.form.save': { title: 'Salvează obiectivul', body: 'Scrie un nume și apasă „Creează obiectivul”.' },
    'goals.firstStep': {
      title: 'Primul pas mic',
      body: 'Acesta e primul pas spre obiectiv. Salvează-l sau închide formularul, ambele variante sunt în regulă.',
    },
    'goals.open': { title: 'Deschide obiectivul', body: 'Apasă pe obiectivul pe care tocmai l-ai creat.' },
    'goals.edit': { title: 'Editează cu creionul', body: 'Apasă pe creion ca să schimbi numele, data sau sfera.' },
    'goals.edit.title': { title: 'Schimbă aici', body: 'Editează numele, data sau sfera direct în acest formular, apoi apasă „Următorul”.' },
    'goals.edit.save': { title: 'Salvează schimbarea', body: 'Apasă „Salvează”.' },
    'goals.stage': {
      title: 'Adaugă o etapă',
      body: 'O etapă e un rezultat vizibil, câteva săptămâni de muncă. Apasă butonul ca să adaugi una.',
    },
    'goals.stage.save': { title: 'Numește-o după rezultat', body: 'Scrie ce va exista când etapa e gata, apoi salvează.' },
    'habits.new': { title: 'Pornește un obicei', body: 'Apasă „Obicei nou” ca să deschizi formularul.' },
    'habits.form.name': {
      title: 'Fără linie de sosire',
      body: 'Un obicei nu are dată de final, doar se repetă. Numește acțiunea: „citesc 20 de pagini”.',
    },
    'habits.form.polarity': {
      title: 'Construiești sau renunți',
      body: 'Pozitiv ca să-ți formezi un obicei, negativ ca să renunți la unul. Un obicei negativ numără abaterile în loc de bifări.',
    },
    'habits.form.cadence': {
      title: 'Cât de des',
      body: 'Zilnic, în zilele lucrătoare sau de câteva ori pe săptămână. Seria crește în zilele în care bifezi.',
    },
    'habits.form.save': { title: 'Salvează obiceiul', body: 'Scrie un nume și apasă „Creează”.' },
    'habits.checkIn': {
      title: 'Bifează-l',
      body: 'Bifează căsuța ca să marchezi obiceiul pentru azi. Aduce XP și pornește seria.',
    },
    'habits.open': { title: 'Deschide obiceiul', body: 'Apasă pe obicei ca să-i vezi seria și istoricul.' },
    'habits.edit': { title: 'Editează cu creionul', body: 'Apasă pe creion ca să schimbi obiceiul.' },
    'habits.edit.name': {
      title: 'Schimbă aici',
      body: 'Editează numele, frecvența sau XP-ul direct în acest formular, apoi apasă „Următorul”.',
    },
    'habits.edit.save': { title: 'Salvează schimbarea', body: 'Apasă „Salvează”.' },
    'schedule.slot': { title: 'Planifică puțin timp', body: 'Apasă pe acest interval liber ca să pui un bloc în ziua ta.' },
    'schedule.form.type': {
      title: 'Ce fel de timp',
      body: '„Ocupat” rezervă timp, „Odihnă” e recuperare planificată, iar „Sarcină” pune aici una dintre sarcinile tale.',
    },
    'schedule.form.time': {
      title: 'Început și sfârșit',
      body: 'Stabilește când începe și când se termină blocul. Intervalul pe care l-ai apăsat e deja completat.',
    },
    'schedule.form.save': { title: 'Adaugă-l', body: 'Apasă „Adaugă” ca să pui blocul în program.' },
    'schedule.block': { title: 'Schimbă un bloc', body: 'Apasă pe blocul tău ca să-l deschizi.' },
    'schedule.edit.time': { title: 'Mută-l', body: 'Schimbă ora de început sau de sfârșit chiar aici, apoi apasă „Următorul”.' },
    'schedule.edit.save': { title: 'Salvează schimbarea', body: 'Apasă „Salvează” ca să muți blocul.' },
    'rewards.new': { title: 'Creează o recompensă', body: 'Apasă „Recompensă nouă” ca să deschizi formularul.' },
    'rewards.form.category': {
      title: 'Gratuit sau cu plată',
      body: '„Recuperare” e gratuită și mereu disponibilă. Un „Bonus” costă monede pe care le câștigi.',
    },
    'rewards.form.save': { title: 'Numește-o și salvează', body: 'Scrie ce este recompensa, apoi apasă „Creează”.' },
    'rewards.row': {
      title: 'Monede, nu XP',
      body: 'Monedele vin din sarcini și misiuni și se cheltuiesc aici. XP-ul nu scade niciodată.',
    },
    'progress.level': { title: 'Nivelul tău', body: 'Fiecare fărâmă de XP umple acest inel. Un inel plin înseamnă nivelul următor.' },
    'progress.period': { title: 'Schimbă perioada', body: 'Schimbă perioada ca să vezi tendința pe o săptămână, o lună sau mai mult.' },
    'agent.entry': {
      title: 'Întreabă agentul',
      body: 'Îți poate planifica ziua sau poate edita sarcini și obiective în locul tău. Are nevoie de o cheie OpenRouter.',
    },
    'finish.done': {
      title: 'Acesta a fost turul',
      body: 'Acum știi cum să creezi și să schimbi lucruri. Poți relua turul din Setări, unde ghidul explică metoda în detaliu.',
    },
  },
  ui: {
    next: 'Următorul',
    finish: 'Termină',
    skipStep: 'Sari peste pas',
    skipSection: 'Sari peste secțiune',
    endTour: 'Încheie turul',
    more: 'Mai multe opțiuni',
    resume: 'Continuă turul',
    startTitle: 'Un tur rapid',
    startBody: 'Pe fiecare ecran vei crea câteva lucruri reale și le vei schimba, cam cinci minute. Debifează ce nu-ți trebuie.',
    start: 'Începe',
    notNow: 'Nu acum',
    settingsRow: 'Fă turul',
    settingsRowDesc: 'Te poartă din nou prin fiecare ecran, creând și schimbând lucruri reale',
    progress: (section: string, index: number, total: number) => `${section} · ${index}/${total}`,
  },
};
