-- Empties the account's cloud copy and forgets its data key. The generation
-- moves on, so a device still holding the old key is refused at its next push
-- instead of storing rows that no key can open.
create or replace function public.reset_cloud_data()
returns void
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
begin
  perform app_private.lock_account(v_uid);
  delete from public.sync_rows s where s.user_id = v_uid;
  delete from public.dek_wraps w where w.user_id = v_uid;
  delete from public.server_keys k where k.user_id = v_uid;
  delete from public.dek_rotation_rows d where d.user_id = v_uid;
  delete from public.dek_rotations r where r.user_id = v_uid;
  update public.sync_usage u set row_count = 0, byte_count = 0 where u.user_id = v_uid;
  insert into public.dek_generation (user_id, generation) values (v_uid, 2)
  on conflict (user_id) do update set generation = public.dek_generation.generation + 1, updated_at = now();
end $$;

-- Deletes the calling account and, through the foreign keys, everything it owns.
create or replace function public.delete_my_account()
returns void
language plpgsql volatile security definer set search_path = ''
as $$
declare
  v_uid uuid := app_private.require_user();
begin
  delete from auth.users u where u.id = v_uid;
end $$;

revoke all on function public.reset_cloud_data(), public.delete_my_account() from public, anon;
grant execute on function public.reset_cloud_data(), public.delete_my_account() to authenticated;
