-- Helpers of the procedures below; not reachable through the API.
create schema if not exists app_private;
revoke all on schema app_private from public, anon, authenticated;

-- The calling account, or an error for an anonymous caller.
create or replace function app_private.require_user() returns uuid
language plpgsql stable set search_path = ''
as $$
declare
  v_uid uuid := auth.uid();
begin
  if v_uid is null then
    raise exception 'not signed in' using errcode = '42501';
  end if;
  return v_uid;
end $$;

-- Serialises every write of one account: pushes, key changes, resets. Holding
-- this lock until commit also makes each account's seq values become visible
-- in increasing order, so a reader's cursor never skips a late commit.
create or replace function app_private.lock_account(p_user uuid) returns void
language sql volatile set search_path = ''
as $$
  insert into public.sync_usage (user_id) values (p_user) on conflict (user_id) do nothing;
  select 1 from public.sync_usage where user_id = p_user for update;
$$;

create or replace function app_private.current_generation(p_user uuid) returns integer
language sql stable set search_path = ''
as $$
  select coalesce((select generation from public.dek_generation where user_id = p_user), 1);
$$;

-- Byte arguments arrive as hex text, with or without the \x prefix.
create or replace function app_private.hex_to_bytea(p_hex text) returns bytea
language sql immutable set search_path = ''
as $$
  select decode(regexp_replace(p_hex, '^\\x', ''), 'hex');
$$;

-- Consumes a key that random_server_key handed to this account.
create or replace function app_private.take_server_key(p_user uuid, p_key_id text) returns bytea
language plpgsql volatile set search_path = ''
as $$
declare
  v_key bytea;
begin
  delete from public.server_keys k
   where k.id::text = p_key_id and k.user_id = p_user
  returning k.key into v_key;
  if v_key is null then
    raise exception 'dek_wrap: unknown server key' using errcode = '22023';
  end if;
  return v_key;
end $$;

revoke all on all functions in schema app_private from public, anon, authenticated;
