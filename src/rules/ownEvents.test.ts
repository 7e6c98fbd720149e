import { describe, expect, it } from 'vitest';
import { block } from '../testing/records';
import { blockEventId, decideOwnEvent, isOwnEventId, OWN_ID_GENERATIONS, ownerOf, ownProperties, pushedVersion } from './ownEvents';

describe('ids of its own', () => {
  it('are made from the block id, fit what Google takes, and differ by generation', () => {
    // Worked out independently of this code: the first 32 hex digits of SHA-256 of "velmarind-event\nblock-1".
    expect(blockEventId('block-1', 0)).toBe('129ac51e0201e6d8950fc7f4f66b8386');
    const ids = Array.from({ length: OWN_ID_GENERATIONS }, (_, g) => blockEventId('block-1', g));
    expect(new Set(ids).size).toBe(OWN_ID_GENERATIONS);
    for (const id of ids) {
      expect(id).toMatch(/^[0-9a-v]{5,1024}$/);
      expect(isOwnEventId(id, 'block-1')).toBe(true);
      expect(isOwnEventId(id, 'block-2')).toBe(false);
    }
    expect(isOwnEventId(`${blockEventId('block-1', 0)}g0`, 'block-1')).toBe(false);
    expect(isOwnEventId(`${blockEventId('block-1', 0)}g${OWN_ID_GENERATIONS}`, 'block-1')).toBe(false);
    expect(isOwnEventId('0123456789abcdefghijklmnopqrstuv', 'block-1')).toBe(false);
  });

  it('name their block only when the event id is that block\'s own, and the version only to that block', () => {
    const b = block({ id: 'block-1', updatedAt: '2030-01-01T00:00:00.000Z' });
    const event = { id: blockEventId('block-1', 2), extendedProperties: ownProperties(b) };
    expect(ownerOf(event)).toBe('block-1');
    expect(ownerOf({ ...event, id: 'googlemadeid00000000000000' })).toBeNull();
    expect(ownerOf({ id: event.id, extendedProperties: { private: { velmarindBlock: 7 } } })).toBeNull();
    expect(pushedVersion(event, 'block-1')).toBe('2030-01-01T00:00:00.000Z');
    // An instance carries its series' properties: they are not its exception's.
    expect(pushedVersion(event, 'exception-1')).toBeNull();
  });
});

describe('decideOwnEvent', () => {
  const at = '2030-01-01T10:00:00.000Z';
  const later = '2030-01-01T11:00:00.000Z';
  const eventOf = (version: string) => ({ id: blockEventId('b', 0), extendedProperties: { private: { velmarindBlock: 'b', velmarindVersion: version } } });
  it.each<[string, ReturnType<typeof block> | null, string, string]>([
    ['not on this device yet', null, at, 'skip'],
    ['here, in the calendar, unlinked', block({ id: 'b', calendarId: 'c', updatedAt: later }), at, 'link'],
    ['here, in the calendar, linked to another event', block({ id: 'b', calendarId: 'c', googleEventId: 'other', updatedAt: later }), at, 'skip'],
    ['deleted after the version the event holds', block({ id: 'b', calendarId: null, deletedAt: later, updatedAt: later }), at, 'delete'],
    ['moved to another calendar after it', block({ id: 'b', calendarId: 'home', updatedAt: later }), at, 'delete'],
    ['moved away, but the event holds a later version', block({ id: 'b', calendarId: 'home', updatedAt: at }), later, 'skip'],
  ])('a block %s', (_name, owner, version, expected) => {
    expect(decideOwnEvent(eventOf(version), owner, 'c')).toBe(expected);
  });
});
