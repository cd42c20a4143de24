#!/usr/bin/env bash
# The shop floor run: 4 inspection, 2 put-away and 2 dispatch stations and 1 office process,
# each its own process driving the module's screens, against one throwaway PostgreSQL
# server; with --faults one station is killed in the middle of a save, the server is
# restarted once and a station's connection is dropped. Prints the figures and exits
# non-zero when a check breaks.
#
#   scripts/shopfloor.sh [--rolls N] [--faults] [--build DIR] [--delay-ms MS]
#   scripts/shopfloor.sh --short [--build DIR]     a small run without and one with faults
# --delay-ms MS puts the stations behind a relay (build/bench/bench_relay) that holds every
# chunk MS each way: 0.25 is a network's round trip of about 0.5 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./scripts/pgcluster.sh

build=build
rolls=150
faults=0
short=0
delay=
while [ $# -gt 0 ]; do
  case "$1" in
    --rolls) rolls="$2"; shift 2 ;;
    --faults) faults=1; shift ;;
    --short) short=1; shift ;;
    --build) build="$2"; shift 2 ;;
    --delay-ms) delay="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
bin="$build/bin/textile-shopfloor"
[ -x "$bin" ] || { echo "$bin not found: build first (cmake --build $build)" >&2; exit 2; }

# start_pg_cluster tries a few ports itself.
start_pg_cluster || exit 2
server="$TEXTILE_TEST_PG"
if [ -n "$delay" ]; then
  relay_bin="$build/bench/bench_relay"
  [ -x "$relay_bin" ] || { echo "$relay_bin not found: build it (cmake --build $build --target bench_relay)" >&2; exit 2; }
  pg_port=$(sed -n 's/.*;Port=\([0-9]*\);.*/\1/p' <<<"$TEXTILE_TEST_PG")
  coproc RELAY { exec "$relay_bin" --to "127.0.0.1:$pg_port" --delay-ms "$delay"; }
  read -r relay_port <&"${RELAY[0]}"
  trap 'kill "$RELAY_PID" 2>/dev/null; stop_pg_cluster' EXIT
  server="$TEXTILE_TEST_PG;Host=127.0.0.1;Port=$relay_port"
  echo "== stations behind a relay adding $delay ms each way (port $relay_port)"
fi
logs=$(mktemp -d /tmp/textile-shopfloor.XXXXXX)
restart="$PG_BIN/pg_ctl -D $PG_TEST_DIR/data -l $PG_TEST_DIR/server.log -m fast -w -t 60 restart"
[ "$(id -u)" -eq 0 ] && restart="runuser -u $PG_OWNER -- $restart"

run() {  # run <rolls> <faults 0|1> <log folder>
  local args=(run --rolls "$1" --folder "$3")
  [ "$2" -eq 1 ] && args+=(--faults --restart "$restart")
  TEXTILE_SHOPFLOOR_PG="$server" "$bin" "${args[@]}"
}

status=0
if [ "$short" -eq 1 ]; then
  echo "== short run"
  run 12 0 "$logs/plain" || status=1
  echo "== short run with faults"
  run 25 1 "$logs/faults" || status=1
else
  run "$rolls" "$faults" "$logs" || status=1
fi
if [ "$status" -eq 0 ]; then
  rm -rf "$logs"
else
  echo "station logs kept in $logs" >&2
fi
exit "$status"
