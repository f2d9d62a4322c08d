#!/usr/bin/env bash
# Runs a test against a PostgreSQL server of Debian's started for it alone: a cluster made in a
# folder of its own as the unprivileged user nobody (the server refuses to run as root), listening
# on a Unix socket in that folder and on no network address; stopped and removed afterwards.
# The test finds it through MIVORA_TEST_POSTGRES, a libpq connection string.
#   with_postgres.sh TEST [ARGUMENTS…]
set -euo pipefail
bin=$(find /usr/lib/postgresql -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "SKIP   : PostgreSQL is not installed (scripts/setup.sh --tests installs it)"
    exit 0
fi
work=$(mktemp -d)
as_server() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
stop() {
    as_server "$bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap stop EXIT
[ "$(id -u)" -eq 0 ] && chown nobody "$work"
as_server "$bin/initdb" -D "$work/data" -A trust -U mivora -E UTF8 --no-locale >/dev/null
as_server "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
    -o "-k $work -c listen_addresses=''" start >/dev/null
export MIVORA_TEST_POSTGRES="host=$work user=mivora dbname=postgres"
"$@"
