/**
 * Shapes shared by the tour's engine, its store, the coach layer that draws it
 * and the screens that offer their elements to it.
 */

export type SectionId =
  | 'today'
  | 'tasks'
  | 'goals'
  | 'habits'
  | 'schedule'
  | 'rewards'
  | 'progress'
  | 'agent'
  | 'finish';

/** Ids of records a run captured, by the kind of record. */
export type ContextKey = 'taskId' | 'goalId' | 'habitId' | 'blockId' | 'rewardId';
export type TourContext = Partial<Record<ContextKey, string>>;

export type SnapshotEntity = 'tasks' | 'goals' | 'habits' | 'blocks' | 'rewards' | 'stages';

export interface SnapshotEntry {
  updatedAt: string;
  /** Tasks only: the status is "done". */
  done?: boolean;
  /** Tasks only: the task has a start on the schedule. */
  scheduled?: boolean;
  /** Habits only: the number of check-in days. */
  checkIns?: number;
}

/** What the tour compares to tell that the user did what a step asked. */
export type TourSnapshot = Record<SnapshotEntity, Record<string, SnapshotEntry>>;

export type Until =
  | { type: 'next' }
  | { type: 'target'; id: string }
  | { type: 'created'; entity: SnapshotEntity; capture?: ContextKey }
  /** Something was put on the schedule: a new block (its id captured) or a task that got a start. */
  | { type: 'scheduled'; capture: ContextKey }
  | { type: 'updated'; entity: SnapshotEntity; key: ContextKey }
  | { type: 'taskDone'; key: ContextKey }
  | { type: 'checkedIn'; key: ContextKey };

export interface TourStep {
  id: string;
  section: SectionId;
  /** Coach-target id; null only for the closing step. */
  target: string | null;
  kind: 'do' | 'show';
  until: Until;
  /** The step's screen, or undefined when it needs a context id the run lacks. */
  route: (ctx: TourContext) => string | undefined;
  requires?: ContextKey;
  group?: string;
}

export interface TourRun {
  status: 'running' | 'paused';
  sections: SectionId[];
  stepId: string;
  ctx: TourContext;
  baseline: TourSnapshot;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** What an element on screen offers the tour. */
export interface TargetHandle {
  /** "root" for the window, else the id of the enclosing dialog's bubble host. */
  hostId: string;
  /** The element's rectangle in window coordinates; undefined when unmounted or empty. */
  measure: () => Rect | undefined;
  reveal: (align: 'center' | 'nearest') => void;
  /** What lies around the element in the form it belongs to, in window coordinates. */
  surroundings?: () => Surroundings;
}

/** The parts of an open form that the bubble should leave in sight. */
export interface Surroundings {
  /** The form's buttons: never covered while any place can avoid them. */
  keep: Rect[];
  /** Its other fields: covered as little as possible. */
  avoid: Rect[];
  /** Its surface, when it has buttons: a place off it is better than one over it. */
  form?: Rect;
}

export interface ShownTarget extends Partial<Surroundings> {
  stepId: string;
  rect: Rect;
  hostId: string;
}

export interface TourState {
  run: TourRun | null;
  targets: Record<string, TargetHandle>;
  shown: ShownTarget | null;
  start: (sections: SectionId[], snapshot: TourSnapshot, first?: SectionId) => void;
  complete: (stepId: string, snapshot: TourSnapshot, capture?: TourContext) => void;
  /** Finishes, with its capture, a later step of the screen that the snapshot shows done. */
  completeAhead: (stepId: string, snapshot: TourSnapshot) => void;
  skipStep: (stepId: string, snapshot: TourSnapshot) => void;
  skipSection: (stepId: string, snapshot: TourSnapshot) => void;
  missing: (stepId: string, snapshot: TourSnapshot) => void;
  pause: () => void;
  resume: () => void;
  end: () => void;
  register: (id: string, handle: TargetHandle) => void;
  unregister: (id: string, handle: TargetHandle) => void;
  setShown: (shown: ShownTarget | null) => void;
}

/** Per-locale texts of the tour. */
export interface TourCopy {
  sections: Record<SectionId, string>;
  steps: Record<string, { title: string; body: string }>;
  ui: {
    next: string;
    finish: string;
    skipStep: string;
    skipSection: string;
    endTour: string;
    more: string;
    resume: string;
    startTitle: string;
    startBody: string;
    start: string;
    notNow: string;
    settingsRow: string;
    settingsRowDesc: string;
    progress: (section: string, index: number, total: number) => string;
  };
}
