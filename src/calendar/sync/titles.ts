/**
 * The names of untitled blocks: what a push sends for them, and keeping such
 * a derived name out of their titles when Google lists it back.
 */
import { eq } from 'drizzle-orm';
import { habits as habitsTable, tasks as tasksTable, type Db } from '../../db';
import type { Block } from '../../domain/types';
import { EVERY_BLOCK_LABELS, type UntitledLabels } from '../blockLabels';
import { getPushedSummary } from '../linkState';
import type { GoogleSyncEnv } from './env';

const textOf = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** The title of the task or habit an untitled block shows, if it has one. */
async function linkedTitle(db: Db, block: Block): Promise<string | null> {
  if (block.taskId) {
    const [task] = await db.select({ title: tasksTable.title }).from(tasksTable).where(eq(tasksTable.id, block.taskId)).all();
    if (textOf(task?.title)) return textOf(task!.title);
  }
  if (block.habitId) {
    const [habit] = await db.select({ title: habitsTable.title }).from(habitsTable).where(eq(habitsTable.id, block.habitId)).all();
    if (textOf(habit?.title)) return textOf(habit!.title);
  }
  return null;
}

const kindWord = (block: Block, labels: UntitledLabels) => (block.type === 'rest' ? labels.rest : labels.busy);

/** What the schedule shows for a block without a title: its task's or habit's title, else the word for its kind. */
export async function untitledName(env: GoogleSyncEnv, block: Block): Promise<string> {
  return (await linkedTitle(env.db(), block)) ?? kindWord(block, env.blockLabels());
}

/**
 * The title a pulled event gives a block. For an untitled block, a summary
 * that is a name a push derived stays out of it: the one this device sent
 * last, the word for its kind in any language (another device may read
 * another), or its task's or habit's title.
 */
export async function pulledTitle(env: GoogleSyncEnv, block: Block, summary: string | null): Promise<string | null | undefined> {
  if (textOf(block.title) || summary === null) return summary;
  const db = env.db();
  const derived = new Set([kindWord(block, env.blockLabels()), ...EVERY_BLOCK_LABELS.map((labels) => kindWord(block, labels))]);
  const linked = await linkedTitle(db, block);
  if (linked) derived.add(linked);
  const sent = await getPushedSummary(db, block.id);
  if (sent) derived.add(sent.trim());
  return derived.has(summary.trim()) ? block.title : summary;
}
