-- The account's data key is stored only wrapped: by a server key the backend
-- hands out (server wrap) or by a key derived from the user's passphrase,
-- which the backend never sees (passphrase wrap).

-- A fresh 32-byte key for wrapping a data key, remembered for this account
-- until provision_server_wrap or switch_to_server consumes it.
create or replace function public.random_server_key()
returns table (server_key text, key_id text)
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
  v_key bytea := extensions.gen_random_bytes(32);
  v_id uuid;
begin
  -- Keys handed out but never used expire.
  delete from public.server_keys k where k.user_id = v_uid and k.created_at < now() - interval '1 day';
  insert into public.server_keys as k (user_id, key) values (v_uid, v_key) returning k.id into v_id;
  return query select '\x' || encode(v_key, 'hex'), v_id::text;
end $$;

-- Stores the account's first wrap. Refused when the account already has one:
-- two new devices racing here must end up on the same data key.
create or replace function public.provision_server_wrap(p_wrapped_dek text, p_key_id text)
returns void
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
  v_key bytea;
begin
  perform app_private.lock_account(v_uid);
  if exists (select 1 from public.dek_wraps w where w.user_id = v_uid) then
    raise exception 'dek_wrap: this account already has a data key' using errcode = '23505';
  end if;
  v_key := app_private.take_server_key(v_uid, p_key_id);
  insert into public.dek_wraps (user_id, method, wrapped_dek, server_key)
  values (v_uid, 'server', app_private.hex_to_bytea(p_wrapped_dek), v_key);
  insert into public.dek_generation (user_id) values (v_uid) on conflict (user_id) do nothing;
end $$;

-- Opens (or restarts) a rotation: rows staged from here on replace the
-- account's rows when rotate_dek_to_passphrase commits.
create or replace function public.begin_dek_rotation()
returns void
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
begin
  perform app_private.lock_account(v_uid);
  delete from public.dek_rotation_rows r where r.user_id = v_uid;
  insert into public.dek_rotations (user_id, from_generation, started_seq)
  values (
    v_uid,
    app_private.current_generation(v_uid),
    coalesce((select max(s.seq) from public.sync_rows s where s.user_id = v_uid), 0)
  )
  on conflict (user_id) do update
     set from_generation = excluded.from_generation,
         started_seq = excluded.started_seq,
         started_at = now();
end $$;

create or replace function public.stage_rotated_rows(p_rows jsonb)
returns void
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
begin
  if p_rows is null or jsonb_typeof(p_rows) <> 'array' then
    raise exception 'stage_rotated_rows: p_rows must be a list' using errcode = '22023';
  end if;
  if jsonb_array_length(p_rows) > 500 then
    raise exception 'stage_rotated_rows: at most 500 rows per call' using errcode = '22023';
  end if;
  if not exists (select 1 from public.dek_rotations r where r.user_id = v_uid) then
    raise exception 'dek_rotation: no rotation in progress' using errcode = '22023';
  end if;
  insert into public.dek_rotation_rows as d (user_id, table_name, id, updated_at, ciphertext)
  select distinct on (r.table_name, r.id)
         v_uid, r.table_name, r.id, r.updated_at::timestamptz, decode(r.ciphertext_hex, 'hex')
    from jsonb_to_recordset(p_rows) as r(table_name text, id text, updated_at text, ciphertext_hex text)
   order by r.table_name, r.id
  on conflict (user_id, table_name, id) do update
     set updated_at = excluded.updated_at, ciphertext = excluded.ciphertext;
end $$;

-- Commits the rotation: the staged rows replace the stored ones, the new key
-- is stored under the passphrase wrap and the generation moves on. Refused
-- when any row changed since the rotation began or was not staged as stored.
create or replace function public.rotate_dek_to_passphrase(
  p_wrapped_dek text, p_salt text, p_argon2_params jsonb, p_norm text, p_generation integer)
returns integer
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
  v_generation integer;
  v_rotation public.dek_rotations;
begin
  perform app_private.lock_account(v_uid);

  v_generation := app_private.current_generation(v_uid);
  if p_generation is distinct from v_generation then
    raise exception 'stale dek generation (sent %, current %)', p_generation, v_generation;
  end if;
  if exists (select 1 from public.dek_wraps w where w.user_id = v_uid and w.method = 'passphrase') then
    raise exception 'dek_rotation: extra privacy is already on';
  end if;
  select * into v_rotation from public.dek_rotations r where r.user_id = v_uid;
  if not found or v_rotation.from_generation <> v_generation then
    raise exception 'dek_rotation: no rotation in progress' using errcode = '22023';
  end if;

  if jsonb_typeof(p_argon2_params) is distinct from 'object'
     or jsonb_typeof(p_argon2_params -> 'm') is distinct from 'number'
     or jsonb_typeof(p_argon2_params -> 't') is distinct from 'number'
     or jsonb_typeof(p_argon2_params -> 'p') is distinct from 'number'
     or (p_argon2_params ->> 'm')::numeric not between 19456 and 65536
     or (p_argon2_params ->> 't')::numeric not between 2 and 4
     or (p_argon2_params ->> 'p')::numeric not between 1 and 4
     or (p_argon2_params ->> 'm')::numeric % 1 <> 0
     or (p_argon2_params ->> 't')::numeric % 1 <> 0
     or (p_argon2_params ->> 'p')::numeric % 1 <> 0 then
    raise exception 'dek_rotation: invalid argon2 parameters' using errcode = '22023';
  end if;

  if exists (select 1 from public.sync_rows s
              where s.user_id = v_uid and s.seq > v_rotation.started_seq)
     or exists (select 1 from public.sync_rows s
                 where s.user_id = v_uid
                   and not exists (select 1 from public.dek_rotation_rows d
                                    where d.user_id = v_uid and d.table_name = s.table_name
                                      and d.id = s.id and d.updated_at = s.updated_at)) then
    raise exception 'dek_rotation: stale rows';
  end if;

  update public.sync_rows s
     set ciphertext = d.ciphertext
    from public.dek_rotation_rows d
   where s.user_id = v_uid and d.user_id = v_uid and d.table_name = s.table_name and d.id = s.id;

  delete from public.dek_wraps w where w.user_id = v_uid;
  insert into public.dek_wraps (user_id, method, wrapped_dek, salt, argon2_params, norm, kdf)
  values (v_uid, 'passphrase', app_private.hex_to_bytea(p_wrapped_dek), app_private.hex_to_bytea(p_salt),
          jsonb_build_object('m', (p_argon2_params ->> 'm')::integer,
                             't', (p_argon2_params ->> 't')::integer,
                             'p', (p_argon2_params ->> 'p')::integer),
          p_norm, 'argon2id');

  insert into public.dek_generation (user_id, generation) values (v_uid, v_generation + 1)
  on conflict (user_id) do update set generation = excluded.generation, updated_at = now();

  delete from public.dek_rotation_rows d where d.user_id = v_uid;
  delete from public.dek_rotations r where r.user_id = v_uid;
  return v_generation + 1;
end $$;

-- Turns the passphrase off: the same data key, now under a server wrap.
create or replace function public.switch_to_server(p_wrapped_dek text, p_key_id text)
returns void
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
  v_key bytea;
begin
  perform app_private.lock_account(v_uid);
  if not exists (select 1 from public.dek_wraps w where w.user_id = v_uid and w.method = 'passphrase') then
    raise exception 'dek_wrap: extra privacy is not on' using errcode = '22023';
  end if;
  v_key := app_private.take_server_key(v_uid, p_key_id);
  update public.dek_wraps w
     set method = 'server', wrapped_dek = app_private.hex_to_bytea(p_wrapped_dek), server_key = v_key,
         salt = null, argon2_params = null, norm = null, kdf = null, updated_at = now()
   where w.user_id = v_uid;
end $$;

revoke all on function public.random_server_key(), public.provision_server_wrap(text, text),
  public.begin_dek_rotation(), public.stage_rotated_rows(jsonb),
  public.rotate_dek_to_passphrase(text, text, jsonb, text, integer), public.switch_to_server(text, text)
  from public, anon;
grant execute on function public.random_server_key(), public.provision_server_wrap(text, text),
  public.begin_dek_rotation(), public.stage_rotated_rows(jsonb),
  public.rotate_dek_to_passphrase(text, text, jsonb, text, integer), public.switch_to_server(text, text)
  to authenticated;
