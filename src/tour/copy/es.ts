import type { TourCopy } from '../types';

export const es: TourCopy = {
  sections: {
    today: 'Hoy',
    tasks: 'Tareas',
    goals: 'Metas',
    habits: 'Hábitos',
    schedule: 'Agenda',
    rewards: 'Recompensas',
    progress: 'Progreso',
    agent: 'Agente',
    finish: 'Listo',
  },
  steps: {
    'today.add': { title: 'Añade tu primera tarea', body: 'Escribe algo pequeño que harás hoy y confirma. Aparece justo debajo.' },
    'today.tick': {
      title: '¿Hecho? Márcala',
      body: 'Toca el círculo cuando la tarea esté hecha. La XP va a tu nivel y las tareas cerradas hacen avanzar las misiones de hoy.',
    },
    'today.quests': {
      title: 'Las misiones se renuevan cada día',
      body: 'Cuando una se llene, tócala para cobrar XP y monedas extra. Las misiones sin cobrar caducan con el día.',
    },
    'tasks.new': { title: 'Crea una tarea', body: 'Pulsa «Nueva tarea» para abrir el formulario.' },
    'tasks.form.title': {
      title: 'Nómbrala por la acción',
      body: 'Escribe el siguiente paso concreto, como «redactar la introducción», no un tema como «portafolio».',
    },
    'tasks.form.difficulty': {
      title: 'La dificultad fija la XP',
      body: 'Elige cuánto te resistes a hacerla, no lo difícil que es objetivamente. La XP sigue a tu elección.',
    },
    'tasks.form.sphere': { title: 'Qué esfera', body: 'La esfera muestra adónde va tu esfuerzo. Déjala vacía si ninguna encaja.' },
    'tasks.form.link': {
      title: 'Vincúlala a una meta',
      body: 'Vincula la tarea a una meta o una etapa para que la haga avanzar, o déjala libre.',
    },
    'tasks.form.save': {
      title: 'Guarda la tarea',
      body: 'Escribe un título y pulsa «Crear tarea». El botón se activa en cuanto hay un título.',
    },
    'tasks.open': { title: 'Abre tu tarea', body: 'Toca la tarea que acabas de crear para ver todos sus detalles.' },
    'tasks.edit': { title: 'Cambia la fecha límite', body: 'Elige aquí una fecha nueva. Todo en la tarea se guarda solo.' },
    'goals.new': { title: 'Empieza una meta', body: 'Pulsa «Nueva meta» para abrir el formulario.' },
    'goals.form.title': {
      title: 'Una línea de llegada',
      body: 'Nómbrala de modo que reconozcas el día en que se cumple: «21 km para diciembre», no «ponerme en forma».',
    },
    'goals.form.deadline': {
      title: 'Una fecha la hace real',
      body: 'Empieza como «Sin fecha límite», válido para una meta abierta. Cambia a «Fecha» para darle urgencia: una meta sin fecha nunca llega. Basta con una fecha aproximada.',
    },
    'goals.form.stages': {
      title: 'Divídela en etapas',
      body: 'Activa un plan para dividir la meta en etapas aquí mismo. También puedes hacerlo más tarde.',
    },
    'goals.form.check': {
      title: 'La revisión rápida',
      body: 'Hace las preguntas que hacen funcionar una meta. Toca un punto cuando se cumpla.',
    },
    'goals.form.save': { title: 'Guarda la meta', body: 'Escribe un nombre y pulsa «Crear meta».' },
    'goals.firstStep': {
      title: 'El primer paso pequeño',
      body: 'Este es el primer paso hacia la meta. Guárdalo o cierra el formulario, las dos cosas valen.',
    },
    'goals.open': { title: 'Abre tu meta', body: 'Toca la meta que acabas de crear.' },
    'goals.edit': { title: 'Edita con el lápiz', body: 'Pulsa el lápiz para cambiar el nombre, la fecha o la esfera.' },
    'goals.edit.title': {
      title: 'Cámbialo aquí',
      body: 'Edita el nombre, la fecha o la esfera en este mismo formulario y luego pulsa «Siguiente».',
    },
    'goals.edit.save': { title: 'Guarda el cambio', body: 'Pulsa «Guardar».' },
    'goals.stage': {
      title: 'Añade una etapa',
      body: 'Una etapa es un resultado visible, unas semanas de trabajo. Pulsa el botón para añadir una.',
    },
    'goals.stage.save': { title: 'Nómbrala por su resultado', body: 'Escribe lo que existirá cuando la etapa esté hecha y guarda.' },
    'habits.new': { title: 'Empieza un hábito', body: 'Pulsa «Nuevo hábito» para abrir el formulario.' },
    'habits.form.name': {
      title: 'Sin línea de llegada',
      body: 'Un hábito no tiene fecha de fin, simplemente se repite. Nombra la acción: «leer 20 páginas».',
    },
    'habits.form.polarity': {
      title: 'Crear o dejar',
      body: 'Positivo para crear un hábito, negativo para dejar uno. Un hábito negativo cuenta recaídas en lugar de registros.',
    },
    'habits.form.cadence': {
      title: 'Con qué frecuencia',
      body: 'A diario, entre semana o unas veces por semana. La racha crece los días en que lo registras.',
    },
    'habits.form.save': { title: 'Guarda el hábito', body: 'Escribe un nombre y pulsa «Crear».' },
    'habits.checkIn': {
      title: 'Regístralo',
      body: 'Marca la casilla para registrar el hábito de hoy. Da XP e inicia la racha.',
    },
    'habits.open': { title: 'Abre el hábito', body: 'Toca el hábito para ver su racha y su historial.' },
    'habits.edit': { title: 'Edita con el lápiz', body: 'Pulsa el lápiz para cambiar el hábito.' },
    'habits.edit.name': {
      title: 'Cámbialo aquí',
      body: 'Edita el nombre, la frecuencia o la XP en este mismo formulario y luego pulsa «Siguiente».',
    },
    'habits.edit.save': { title: 'Guarda el cambio', body: 'Pulsa «Guardar».' },
    'schedule.slot': { title: 'Reserva algo de tiempo', body: 'Toca esta franja libre para poner un bloque en tu día.' },
    'schedule.form.type': {
      title: 'Qué tipo de tiempo',
      body: '«Ocupado» reserva tiempo, «Descanso» es recuperación planificada y «Tarea» coloca aquí una de tus tareas.',
    },
    'schedule.form.time': {
      title: 'Inicio y fin',
      body: 'Indica cuándo empieza y termina el bloque. La franja que tocaste ya está rellenada.',
    },
    'schedule.form.save': { title: 'Añádelo', body: 'Pulsa «Añadir» para poner el bloque en tu agenda.' },
    'schedule.block': { title: 'Cambia un bloque', body: 'Toca tu bloque para abrirlo.' },
    'schedule.edit.time': { title: 'Muévelo', body: 'Cambia aquí mismo la hora de inicio o de fin y luego pulsa «Siguiente».' },
    'schedule.edit.save': { title: 'Guarda el cambio', body: 'Pulsa «Guardar» para mover el bloque.' },
    'rewards.new': { title: 'Crea una recompensa', body: 'Pulsa «Nueva recompensa» para abrir el formulario.' },
    'rewards.form.category': {
      title: 'Gratis o de pago',
      body: '«Recuperación» es gratis y siempre está disponible. Un «Bonus» cuesta monedas que ganas.',
    },
    'rewards.form.save': { title: 'Nómbrala y guarda', body: 'Escribe en qué consiste la recompensa y pulsa «Crear».' },
    'rewards.row': {
      title: 'Monedas, no XP',
      body: 'Las monedas salen de tareas y misiones y se gastan aquí. La XP nunca baja.',
    },
    'progress.level': { title: 'Tu nivel', body: 'Cada punto de XP llena este anillo. Un anillo lleno es el siguiente nivel.' },
    'progress.period': { title: 'Cambia el periodo', body: 'Cambia el periodo para ver tu tendencia en una semana, un mes o más.' },
    'agent.entry': {
      title: 'Pregunta al agente',
      body: 'Puede planificar tu día o editar tareas y metas por ti. Necesita una clave de OpenRouter.',
    },
    'finish.done': {
      title: 'Fin del recorrido',
      body: 'Ya sabes crear y cambiar cosas. Repite el recorrido desde Ajustes, donde la guía explica el método a fondo.',
    },
  },
  ui: {
    next: 'Siguiente',
    finish: 'Terminar',
    skipStep: 'Saltar paso',
    skipSection: 'Saltar sección',
    endTour: 'Terminar recorrido',
    more: 'Más opciones',
    resume: 'Seguir el recorrido',
    startTitle: 'Un recorrido rápido',
    startBody: 'En cada pantalla crearás algunas cosas reales y las cambiarás, unos cinco minutos. Desmarca lo que no necesites.',
    start: 'Empezar',
    notNow: 'Ahora no',
    settingsRow: 'Hacer el recorrido',
    settingsRowDesc: 'Vuelve a recorrer cada pantalla creando y cambiando cosas de verdad',
    progress: (section: string, index: number, total: number) => `${section} · ${index}/${total}`,
  },
};
