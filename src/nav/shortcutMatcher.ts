/** Turns key events into shortcut ids: sequences, text fields, dialogs, held keys and non-Latin layouts. */
import type { Binding, KeyStep, Shortcut, ShortcutId } from './shortcuts';

export const SEQUENCE_TIMEOUT_MS = 1500;

/** The parts of a key event the matcher reads (a DOM KeyboardEvent has them all). */
export interface KeyInput {
  key: string;
  code: string;
  altKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  repeat: boolean;
  isComposing?: boolean;
  keyCode?: number;
}

export interface MatchContext {
  typing: boolean;
  /** Any modal layer or block marker on the page. */
  modal: boolean;
  /** A block marker, or a modal layer that is not a shortcut's own. */
  foreignModal: boolean;
  /** The shortcut whose own dialog is open ("help" while the help sheet shows). */
  ownModal?: ShortcutId | null;
}

export interface MatcherOptions {
  mac: boolean;
  shortcuts: readonly Shortcut[];
  isActive: (id: ShortcutId) => boolean;
  now?: () => number;
}

export interface Matcher {
  reset(): void;
  handle(event: KeyInput, context: MatchContext): ShortcutId | null;
}

const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'Fn']);
const NON_TEXT_INPUTS = new Set(['checkbox', 'radio', 'button', 'submit', 'reset', 'range', 'color', 'file', 'image']);

/** A single letter outside the Latin ranges, e.g. Cyrillic. */
function isNonLatinLetter(key: string): boolean {
  if ([...key].length !== 1 || !/^\p{L}$/u.test(key)) return false;
  const c = key.codePointAt(0)!;
  const latin = (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a) || (c >= 0xc0 && c <= 0x24f) || (c >= 0x1e00 && c <= 0x1eff);
  return !latin;
}

export function stepMatches(step: KeyStep, event: KeyInput): boolean {
  const foreign = isNonLatinLetter(event.key);
  if (step.letter) return event.key.toLowerCase() === step.key || (foreign && event.code === `Key${step.key.toUpperCase()}`);
  return event.key === step.key || (foreign && step.code !== undefined && event.code === step.code);
}

export function modifiersMatch(binding: Binding, step: KeyStep, event: KeyInput, mac: boolean): boolean {
  if (event.altKey) return false;
  if (binding.mod) {
    if (mac ? !event.metaKey || event.ctrlKey : !event.ctrlKey || event.metaKey) return false;
  } else if (event.metaKey || event.ctrlKey) {
    return false;
  }
  return step.anyShift || event.shiftKey === binding.shift;
}

export function isTypingTarget(element: unknown): boolean {
  if (typeof HTMLElement === 'undefined' || !(element instanceof HTMLElement)) return false;
  if (element.isContentEditable) return true;
  const tag = element.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  if (tag !== 'INPUT') return false;
  const type = (element.getAttribute('type') ?? 'text').toLowerCase();
  return !NON_TEXT_INPUTS.has(type);
}

/** Modal state as the page shows it right now. */
export function readModalState(doc: Document): Pick<MatchContext, 'modal' | 'foreignModal'> {
  const block = doc.querySelector('[data-shortcuts-block]') !== null;
  const layers = Array.from(doc.querySelectorAll('[aria-modal="true"]'));
  return {
    modal: block || layers.length > 0,
    foreignModal: block || layers.some((layer) => layer.querySelector('[data-shortcuts-own]') === null),
  };
}

interface Candidate {
  id: ShortcutId;
  binding: Binding;
}

export function createMatcher({ mac, shortcuts, isActive, now = Date.now }: MatcherOptions): Matcher {
  let pending: { candidates: Candidate[]; index: number; deadline: number } | null = null;

  function continueSequence(event: KeyInput, context: MatchContext, seq: NonNullable<typeof pending>): ShortcutId | null {
    if (context.typing || context.modal) return null;
    const next = seq.candidates.filter(({ binding }) => {
      const step = binding.steps[seq.index]!;
      return stepMatches(step, event) && modifiersMatch(binding, step, event, mac);
    });
    const done = next.find(({ binding }) => binding.steps.length === seq.index + 1);
    if (done) return done.id;
    if (next.length > 0) pending = { candidates: next, index: seq.index + 1, deadline: now() + SEQUENCE_TIMEOUT_MS };
    return null;
  }

  return {
    reset() {
      pending = null;
    },
    handle(event, context) {
      if (event.isComposing || event.keyCode === 229 || MODIFIER_KEYS.has(event.key)) return null;
      if (pending) {
        if (event.repeat) return null;
        const seq = pending;
        pending = null;
        // A key after "g" belongs to the sequence even when it matches nothing, so it is not taken afresh.
        if (now() <= seq.deadline && !event.metaKey && !event.ctrlKey) return continueSequence(event, context, seq);
      }
      const candidates: Candidate[] = [];
      for (const shortcut of shortcuts) {
        if (shortcut.local || !isActive(shortcut.id)) continue;
        for (const binding of shortcut.keys) {
          const first = binding.steps[0]!;
          if (!stepMatches(first, event) || !modifiersMatch(binding, first, event, mac)) continue;
          const single = binding.steps.length === 1;
          if (event.repeat && !(binding.mod && single)) continue;
          if (context.foreignModal && shortcut.ownDialogOnly) continue;
          if (context.typing && !(binding.mod && shortcut.inInput)) continue;
          if (context.modal && !binding.mod && context.ownModal !== shortcut.id) continue;
          if (single) return shortcut.id;
          candidates.push({ id: shortcut.id, binding });
        }
      }
      if (candidates.length > 0) pending = { candidates, index: 1, deadline: now() + SEQUENCE_TIMEOUT_MS };
      return null;
    },
  };
}
