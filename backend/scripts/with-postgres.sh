#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL server on loopback, with
# VELMARIND_TEST_DATABASE_URL pointing at its superuser database.
#   backend/scripts/with-postgres.sh <command> [args...]
set -euo pipefail

pgbin=${PGBIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
[[ -x $pgbin/initdb ]] || { echo "PostgreSQL server binaries not found (install the postgresql package)" >&2; exit 1; }

dir=$(mktemp -d)
as_owner=()
# The server refuses to run as root: as root, hand the folder to the postgres account.
if [[ $(id -u) == 0 ]]; then
  chown postgres "$dir"
  as_owner=(runuser -u postgres --)
fi

cleanup() {
  "${as_owner[@]}" "$pgbin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT

port=$(node -e "const s=require('net').createServer();s.listen(0,'127.0.0.1',()=>{console.log(s.address().port);s.close()})")
"${as_owner[@]}" "$pgbin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --no-locale >/dev/null
"${as_owner[@]}" "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
  -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null \
  || { cat "$dir/server.log" >&2; exit 1; }

export VELMARIND_TEST_DATABASE_URL="postgres://postgres@127.0.0.1:$port/postgres"
"$@"
