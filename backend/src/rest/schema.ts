import type { Storage } from '../storage.js';

export interface TableInfo {
  name: string;
  /** Column name to its SQL type, in table order. */
  columns: Map<string, string>;
}

export interface FunctionArg {
  name: string;
  type: string;
  hasDefault: boolean;
}

export interface FunctionInfo {
  name: string;
  args: FunctionArg[];
  returnsSet: boolean;
  returnType: string;
}

/** What the data API exposes: the tables and functions of the public schema, read once. */
export class SchemaCache {
  private tables: Promise<Map<string, TableInfo>> | null = null;
  private functions: Promise<Map<string, FunctionInfo>> | null = null;

  constructor(private readonly storage: Storage) {}

  async table(name: string): Promise<TableInfo | null> {
    this.tables ??= this.loadTables();
    return (await this.tables).get(name) ?? null;
  }

  async fn(name: string): Promise<FunctionInfo | null> {
    this.functions ??= this.loadFunctions();
    return (await this.functions).get(name) ?? null;
  }

  private async loadTables(): Promise<Map<string, TableInfo>> {
    const rows = await this.storage.query(`
      select c.relname::text as table_name, a.attname::text as column_name,
             format_type(a.atttypid, a.atttypmod) as column_type
        from pg_class c
        join pg_namespace n on n.oid = c.relnamespace
        join pg_attribute a on a.attrelid = c.oid
       where n.nspname = 'public' and c.relkind in ('r', 'v', 'p')
         and a.attnum > 0 and not a.attisdropped
       order by c.relname, a.attnum`);
    const tables = new Map<string, TableInfo>();
    for (const row of rows) {
      const name = String(row.table_name);
      let table = tables.get(name);
      if (!table) tables.set(name, (table = { name, columns: new Map() }));
      table.columns.set(String(row.column_name), String(row.column_type));
    }
    return tables;
  }

  private async loadFunctions(): Promise<Map<string, FunctionInfo>> {
    const rows = await this.storage.query(`
      select p.proname::text as name, p.proretset as returns_set,
             format_type(p.prorettype, null) as return_type,
             p.pronargdefaults::int as defaults,
             coalesce(p.proargnames, '{}')::text[] as arg_names,
             coalesce(p.proargmodes::text[], '{}') as arg_modes,
             array(select format_type(t.oid, null)
                     from unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) with ordinality as t(oid, n)
                    order by t.n)::text[] as arg_types
        from pg_proc p
        join pg_namespace n on n.oid = p.pronamespace
       where n.nspname = 'public' and p.prokind = 'f'`);
    const functions = new Map<string, FunctionInfo>();
    for (const row of rows) {
      const names = pgTextArray(row.arg_names);
      const modes = pgTextArray(row.arg_modes);
      const types = pgTextArray(row.arg_types);
      const inputs = types
        .map((type, i) => ({ name: names[i] ?? '', type, mode: modes[i] ?? 'i' }))
        .filter((arg) => arg.mode === 'i' || arg.mode === 'b');
      const defaults = Number(row.defaults);
      functions.set(String(row.name), {
        name: String(row.name),
        args: inputs.map((arg, i) => ({ name: arg.name, type: arg.type, hasDefault: i >= inputs.length - defaults })),
        returnsSet: row.returns_set === true || row.returns_set === 't',
        returnType: String(row.return_type),
      });
    }
    return functions;
  }
}

/** A text[] column as either driver hands it over. */
function pgTextArray(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(String);
  const text = String(value ?? '{}');
  if (text === '{}') return [];
  return text
    .slice(1, -1)
    .match(/"((?:[^"\\]|\\.)*)"|[^,]+/g)!
    .map((item) => (item.startsWith('"') ? item.slice(1, -1).replace(/\\(.)/g, '$1') : item));
}
