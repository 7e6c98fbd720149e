/** Records the store makes itself: the singletons, the preset spheres and child tasks of old embedded subtasks. */
import type { Sphere, Task } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { DEFAULT_SETTINGS, spherePresets } from '../lib/constants';
import { nowIso, uid } from '../lib/ids';
import { EPOCH_ISO, SINGLETON_ID } from './state';

const singletonSync = () => ({ updatedAt: EPOCH_ISO, deletedAt: null, syncedAt: null, dirty: false, userId: null });

export function singletonProfileRow() {
  return { id: SINGLETON_ID, name: '', createdAt: nowIso(), ...singletonSync() };
}

export function singletonSettingsRow() {
  const { uiScale: _memoryOnly, ...stored } = DEFAULT_SETTINGS;
  return {
    id: SINGLETON_ID,
    ...stored,
    escrow: { ...stored.escrow },
    questCount: { ...stored.questCount },
    pauseRanges: [],
    ...singletonSync(),
  };
}

export function seedSpheres(locale: Locale): Sphere[] {
  const at = nowIso();
  return spherePresets(locale).map((p, order) => ({
    id: uid(),
    name: p.name,
    colorKey: p.colorKey,
    icon: p.icon,
    isArchived: false,
    order,
    createdAt: at,
    updatedAt: at,
  }));
}

export interface SubtaskMigration {
  /** The task list with emptied parents, new children after the existing tasks. */
  tasks: Task[];
  children: Task[];
  parentIds: string[];
}

/** Turns the older embedded subtask items into child tasks of their task. */
export function migrateEmbeddedSubtasks(tasks: readonly Task[]): SubtaskMigration {
  const children: Task[] = [];
  const parentIds: string[] = [];
  const at = nowIso();
  const kept = tasks.map((task) => {
    if (!Array.isArray(task.subtasks) || task.subtasks.length === 0) return task;
    parentIds.push(task.id);
    for (const item of task.subtasks) {
      children.push({
        id: uid(),
        title: item.title,
        kind: 'single',
        parentTaskId: task.id,
        sphereId: task.sphereId ?? null,
        goalId: task.goalId ?? null,
        stageId: task.stageId ?? null,
        difficulty: 'trivial',
        xp: 0,
        status: item.done ? 'done' : 'open',
        subtasks: [],
        currentCount: 0,
        checkIns: [],
        createdAt: at,
        updatedAt: at,
      });
    }
    return { ...task, subtasks: [] };
  });
  if (children.length === 0) return { tasks: tasks as Task[], children, parentIds };
  return { tasks: [...kept, ...children], children, parentIds };
}
