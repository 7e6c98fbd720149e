-- Tables of the hosted backend as the app uses them. Every synced row is
-- ciphertext made on a device; the backend only orders, counts and guards it.
-- Clients read their own rows; every write goes through the procedures.

create sequence public.sync_rows_seq;

create table public.sync_rows (
  seq bigint primary key default nextval('public.sync_rows_seq'),
  user_id uuid not null references auth.users (id) on delete cascade,
  table_name text not null check (table_name ~ '^[a-z][a-z0-9_]{0,62}$'),
  id text not null check (char_length(id) between 1 and 200),
  updated_at timestamptz not null,
  deleted_at timestamptz,
  ciphertext bytea not null,
  unique (user_id, table_name, id)
);
alter sequence public.sync_rows_seq owned by public.sync_rows.seq;
create index sync_rows_user_seq on public.sync_rows (user_id, seq);

-- Key generation per account; an account without a row is at generation 1.
create table public.dek_generation (
  user_id uuid primary key references auth.users (id) on delete cascade,
  generation integer not null default 1 check (generation >= 1),
  updated_at timestamptz not null default now()
);

-- The account's one wrapped data key. One row per account: a second wrap
-- would let two devices encrypt under different keys for good.
create table public.dek_wraps (
  user_id uuid primary key references auth.users (id) on delete cascade,
  method text not null check (method in ('server', 'passphrase')),
  wrapped_dek bytea not null check (octet_length(wrapped_dek) = 72),
  server_key bytea,
  salt bytea,
  argon2_params jsonb,
  norm text,
  kdf text,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  constraint dek_wraps_shape check (
    (method = 'server' and octet_length(server_key) = 32
      and salt is null and argon2_params is null and norm is null and kdf is null)
    or (method = 'passphrase' and server_key is null
      and octet_length(salt) = 16 and argon2_params is not null
      and norm in ('NFC', 'NFD', 'NFKC', 'NFKD') and kdf = 'argon2id')
  )
);

-- Server keys handed out by random_server_key and not yet used in a wrap.
create table public.server_keys (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  key bytea not null check (octet_length(key) = 32),
  created_at timestamptz not null default now()
);
create index server_keys_user on public.server_keys (user_id);

-- An open re-encryption of the account's rows and the rows staged for it.
create table public.dek_rotations (
  user_id uuid primary key references auth.users (id) on delete cascade,
  from_generation integer not null,
  started_seq bigint not null,
  started_at timestamptz not null default now()
);

create table public.dek_rotation_rows (
  user_id uuid not null references auth.users (id) on delete cascade,
  table_name text not null,
  id text not null,
  updated_at timestamptz not null,
  ciphertext bytea not null,
  primary key (user_id, table_name, id)
);

-- Per-account usage, also the row every account-wide procedure locks first.
create table public.sync_usage (
  user_id uuid primary key references auth.users (id) on delete cascade,
  row_count bigint not null default 0,
  byte_count bigint not null default 0
);

-- Per-account limits; accounts without a row get the defaults of push_sync_rows.
create table public.sync_limits (
  user_id uuid primary key references auth.users (id) on delete cascade,
  max_rows bigint not null check (max_rows >= 0),
  max_bytes bigint not null check (max_bytes >= 0)
);

-- Reports of agent answers; insert only.
create table public.ai_reports (
  id uuid primary key default gen_random_uuid(),
  user_id uuid default auth.uid() references auth.users (id) on delete cascade,
  reason text not null check (reason in ('offensive', 'harmful', 'wrong', 'other')),
  comment text check (char_length(comment) <= 2000),
  prompt text check (char_length(prompt) <= 8000),
  answer text not null check (char_length(answer) <= 8000),
  model text check (char_length(model) <= 200),
  app_version text check (char_length(app_version) <= 200),
  created_at timestamptz not null default now()
);

-- Access: nothing by default, then exactly what the app needs.
alter table public.sync_rows enable row level security;
alter table public.dek_generation enable row level security;
alter table public.dek_wraps enable row level security;
alter table public.server_keys enable row level security;
alter table public.dek_rotations enable row level security;
alter table public.dek_rotation_rows enable row level security;
alter table public.sync_usage enable row level security;
alter table public.sync_limits enable row level security;
alter table public.ai_reports enable row level security;

revoke all on public.sync_rows, public.dek_generation, public.dek_wraps, public.server_keys,
  public.dek_rotations, public.dek_rotation_rows, public.sync_usage, public.sync_limits,
  public.ai_reports from public, anon, authenticated;
revoke all on sequence public.sync_rows_seq from public, anon, authenticated;

grant select on public.sync_rows, public.dek_generation, public.dek_wraps to authenticated;

create policy "own sync rows" on public.sync_rows
  for select to authenticated using (user_id = (select auth.uid()));
create policy "own key generation" on public.dek_generation
  for select to authenticated using (user_id = (select auth.uid()));
create policy "own key wrap" on public.dek_wraps
  for select to authenticated using (user_id = (select auth.uid()));

grant insert (reason, comment, prompt, answer, model, app_version) on public.ai_reports to anon, authenticated;
create policy "reports are filed as oneself" on public.ai_reports
  for insert to anon, authenticated with check (user_id is not distinct from (select auth.uid()));
