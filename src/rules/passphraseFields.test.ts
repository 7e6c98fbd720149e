import { describe, expect, it } from 'vitest';
import { canSubmit, reduceDialogPhase, validatePassphraseFields } from './passphraseFields';

describe('validatePassphraseFields', () => {
  it.each([
    ['unlock', '', '', false, { ok: false, reason: 'empty' }],
    ['unlock', 'x', '', false, { ok: true }],
    ['disable', '', '', true, { ok: false, reason: 'empty' }],
    ['enable', '', '', false, { ok: false, reason: 'too-short' }],
    ['enable', '1234567', '1234567', true, { ok: false, reason: 'too-short' }],
    ['enable', '12345678', '1234567', true, { ok: false, reason: 'mismatch' }],
    ['enable', '12345678', '12345678', false, { ok: false, reason: 'unacknowledged' }],
    ['enable', '12345678', '12345678', true, { ok: true }],
    ['enable', 'ключ🔑🔑🔑🔑🔑🔑', 'ключ🔑🔑🔑🔑🔑🔑', true, { ok: true }],
  ] as const)('%s %j %j %s', (mode, passphrase, confirmation, ack, expected) => {
    expect(validatePassphraseFields(mode, passphrase, confirmation, ack)).toEqual(expected);
  });
});

it.each([
  ['idle', 'submit', 'submitting'],
  ['submitting', 'success', 'idle'],
  ['submitting', 'failure', 'error'],
  ['error', 'edit', 'idle'],
  ['submitting', 'edit', 'submitting'],
  ['idle', 'edit', 'idle'],
] as const)('phase %s + %s -> %s', (phase, action, expected) => {
  expect(reduceDialogPhase(phase, action)).toBe(expected);
});

it('refuses a second submit while one runs', () => {
  expect(canSubmit('submitting')).toBe(false);
  expect(canSubmit('idle')).toBe(true);
  expect(canSubmit('error')).toBe(true);
});
