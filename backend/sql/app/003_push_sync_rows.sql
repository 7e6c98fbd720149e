-- Stores a batch of one device's encrypted rows. A row replaces the stored
-- copy only when it is at least as new; accepted rows are echoed back and get
-- a fresh seq so other devices pull them.
create or replace function public.push_sync_rows(p_rows jsonb, p_generation integer)
returns table (out_table_name text, out_id text, out_updated_at timestamptz)
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
  v_generation integer;
  v_usage public.sync_usage;
  v_max_rows bigint;
  v_max_bytes bigint;
  v_accepted jsonb;
  v_added_rows bigint;
  v_added_bytes bigint;
begin
  if p_rows is null or jsonb_typeof(p_rows) <> 'array' then
    raise exception 'push_sync_rows: p_rows must be a list' using errcode = '22023';
  end if;
  if jsonb_array_length(p_rows) > 200 then
    raise exception 'push_sync_rows: at most 200 rows per call' using errcode = '22023';
  end if;

  perform app_private.lock_account(v_uid);

  v_generation := app_private.current_generation(v_uid);
  if p_generation is distinct from v_generation then
    raise exception 'stale dek generation (sent %, current %)', p_generation, v_generation;
  end if;

  if exists (select 1 from jsonb_array_elements(p_rows) as e(v)
              where char_length(e.v ->> 'ciphertext_hex') > 2 * 1048576) then
    raise exception 'sync_limit: row_size';
  end if;

  with batch as (
    select distinct on (r.table_name, r.id)
           r.table_name, r.id, r.updated_at::timestamptz as updated_at,
           r.deleted_at::timestamptz as deleted_at,
           decode(r.ciphertext_hex, 'hex') as ciphertext
      from jsonb_to_recordset(p_rows)
           as r(table_name text, id text, updated_at text, deleted_at text, ciphertext_hex text)
     order by r.table_name, r.id, r.updated_at::timestamptz desc
  ),
  previous as (
    select s.table_name, s.id, octet_length(s.ciphertext) as len
      from public.sync_rows s
      join batch b on s.user_id = v_uid and s.table_name = b.table_name and s.id = b.id
  ),
  written as (
    insert into public.sync_rows as s (user_id, table_name, id, updated_at, deleted_at, ciphertext)
    select v_uid, b.table_name, b.id, b.updated_at, b.deleted_at, b.ciphertext from batch b
    on conflict (user_id, table_name, id) do update
       set seq = nextval('public.sync_rows_seq'),
           updated_at = excluded.updated_at,
           deleted_at = excluded.deleted_at,
           ciphertext = excluded.ciphertext
     where excluded.updated_at >= s.updated_at
    returning s.table_name, s.id, s.updated_at, octet_length(s.ciphertext) as len
  )
  select coalesce(jsonb_agg(jsonb_build_object('t', w.table_name, 'i', w.id, 'u', w.updated_at)), '[]'::jsonb),
         count(*) - count(p.id),
         coalesce(sum(w.len), 0) - coalesce(sum(p.len), 0)
    into v_accepted, v_added_rows, v_added_bytes
    from written w
    left join previous p on p.table_name = w.table_name and p.id = w.id;

  select * into v_usage from public.sync_usage where user_id = v_uid;
  select coalesce(l.max_rows, 200000), coalesce(l.max_bytes, 536870912)
    into v_max_rows, v_max_bytes
    from (select 1) one left join public.sync_limits l on l.user_id = v_uid;

  if v_added_rows > 0 and v_usage.row_count + v_added_rows > v_max_rows then
    raise exception 'sync_limit: rows';
  end if;
  if v_added_bytes > 0 and v_usage.byte_count + v_added_bytes > v_max_bytes then
    raise exception 'sync_limit: bytes';
  end if;

  update public.sync_usage
     set row_count = row_count + v_added_rows, byte_count = byte_count + v_added_bytes
   where user_id = v_uid;

  return query
    select a.t, a.i, a.u from jsonb_to_recordset(v_accepted) as a(t text, i text, u timestamptz);
end $$;

revoke all on function public.push_sync_rows(jsonb, integer) from public, anon;
grant execute on function public.push_sync_rows(jsonb, integer) to authenticated;
