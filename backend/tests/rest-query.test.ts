import { describe, expect, it } from 'vitest';
import { arrayLiteral, buildRead, buildRpc } from '../src/rest/build.js';
import { RestError, statusForSqlState } from '../src/rest/errors.js';
import { parseFilter, parseInList, parseOrder, parseReadRequest, parseSelect } from '../src/rest/query.js';
import type { FunctionInfo, TableInfo } from '../src/rest/schema.js';

const table: TableInfo = {
  name: 'sync_rows',
  columns: new Map([
    ['seq', 'bigint'],
    ['table_name', 'text'],
    ['deleted_at', 'timestamp with time zone'],
  ]),
};

describe('query strings', () => {
  it.each([
    ['eq.tasks', { op: 'eq', value: 'tasks', negate: false }],
    ['gt.500', { op: 'gt', value: '500', negate: false }],
    ['eq.a.b', { op: 'eq', value: 'a.b', negate: false }],
    ['is.null', { op: 'is', value: 'null', negate: false }],
    ['not.is.null', { op: 'is', value: 'null', negate: true }],
    ['is.TRUE', { op: 'is', value: 'true', negate: false }],
    ['in.(1,2,3)', { op: 'in', value: ['1', '2', '3'], negate: false }],
    ['in.()', { op: 'in', value: [], negate: false }],
  ])('reads the filter %s', (raw, expected) => {
    expect(parseFilter('col', raw)).toEqual({ column: 'col', ...expected });
  });

  it.each(['like.a*', 'eq', 'is.maybe', 'in.1,2', 'in.("open', 'cs.{1}'])('refuses the filter %s', (raw) => {
    expect(() => parseFilter('col', raw)).toThrow(RestError);
  });

  it('reads quoted list items with commas and escaped quotes', () => {
    expect(parseInList('("a,b","say \\"hi\\"",plain)')).toEqual(['a,b', 'say "hi"', 'plain']);
  });

  it.each([
    [null, '*'],
    ['*', '*'],
    ['generation', ['generation']],
    ['seq,"table_name"', ['seq', 'table_name']],
  ])('reads select=%s', (raw, expected) => {
    expect(parseSelect(raw)).toEqual(expected);
  });

  it.each(['a,b(c)', 'x:seq', 'seq::text', 'a;drop'])('refuses select=%s', (raw) => {
    expect(() => parseSelect(raw)).toThrow(RestError);
  });

  it('reads order terms with direction and nulls placement', () => {
    expect(parseOrder('seq.asc,updated_at.desc.nullslast')).toEqual([
      { column: 'seq', descending: false, nulls: null },
      { column: 'updated_at', descending: true, nulls: 'last' },
    ]);
    expect(() => parseOrder('seq.sideways')).toThrow(RestError);
  });

  it('reads a whole pull request and refuses logical filters', () => {
    const request = parseReadRequest(new URLSearchParams('select=*&seq=gt.0&order=seq.asc&limit=500&offset=10'));
    expect(request).toMatchObject({ columns: '*', limit: 500, offset: 10, filters: [{ column: 'seq', op: 'gt' }] });
    expect(() => parseReadRequest(new URLSearchParams('or=(a.eq.1,b.eq.2)'))).toThrow(RestError);
    expect(() => parseReadRequest(new URLSearchParams('limit=-1'))).toThrow(RestError);
  });
});

describe('built SQL', () => {
  it('binds every value as a typed parameter and never splices it into the text', () => {
    const evil = "x'; drop table auth.users; --";
    const built = buildRead(
      table,
      parseReadRequest(new URLSearchParams({ table_name: `eq.${evil}`, seq: 'in.(1,2)', deleted_at: 'is.null' })),
    );
    // What the values do to a real database is tested through the data API.
    expect(built.rows.sql).not.toContain(evil);
    expect(built.rows.params).toEqual([evil, '{"1","2"}']);
  });

  it('refuses columns the table does not have', () => {
    expect(() => buildRead(table, parseReadRequest(new URLSearchParams('nope=eq.1')))).toThrow(
      'column sync_rows.nope does not exist',
    );
  });

  it('escapes list items for the array literal', () => {
    expect(arrayLiteral(['a"b', 'c\\d'])).toBe('{"a\\"b","c\\\\d"}');
  });

  const fn: FunctionInfo = {
    name: 'push_sync_rows',
    args: [
      { name: 'p_rows', type: 'jsonb', hasDefault: false },
      { name: 'p_generation', type: 'integer', hasDefault: false },
    ],
    returnsSet: true,
    returnType: 'record',
  };

  it('calls procedures by argument name with JSON arguments as text', () => {
    const call = buildRpc(fn, { p_generation: 3, p_rows: [{ id: 'a' }] });
    // Parameters follow the procedure's own argument order, whatever the order sent.
    expect(call.params).toEqual(['[{"id":"a"}]', '3']);
    expect(call.shape).toBe('rows');
  });

  it.each([[{ p_rows: [] }], [{ p_rows: [], p_generation: 1, p_extra: 1 }]])(
    'finds no procedure for arguments %j',
    (args) => {
      expect(() => buildRpc(fn, args)).toThrow(expect.objectContaining({ status: 404, code: 'PGRST202' }));
    },
  );
});

describe('database errors as HTTP statuses', () => {
  it.each([
    ['P0001', false, 400],
    ['42501', true, 401],
    ['42501', false, 403],
    ['23505', false, 409],
    ['22P02', false, 400],
    ['42883', false, 404],
    ['53300', false, 503],
    ['XX000', false, 500],
  ])('%s (anonymous %s) is %i', (code, anonymous, status) => {
    expect(statusForSqlState(code, anonymous)).toBe(status);
  });
});
