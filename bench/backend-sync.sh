#!/usr/bin/env bash
# Sync throughput of the backend stand-in on the embedded database and on PostgreSQL.
#   bench/backend-sync.sh
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsc -p backend/tsconfig.json
node bench/backend-sync.mjs
VELMARIND_TEST_STORAGE=postgres backend/scripts/with-postgres.sh node bench/backend-sync.mjs
