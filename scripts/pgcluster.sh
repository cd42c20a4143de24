# Sourced by test.sh: a throwaway PostgreSQL cluster in a temporary folder on a free local
# port, started as an ordinary user and removed when the calling shell exits (also when
# tests fail). Exports TEXTILE_TEST_PG, the connection string the server tests use.

pg_bindir() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [ -n "$d" ] && [ -x "$d/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
  echo "$d"
}

# Runs a command as the cluster's owner: ourselves, or an unprivileged user when we are root
# (the server refuses to run as root).
pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$PG_OWNER" -- "$@"
  else
    "$@"
  fi
}

# Below the kernel's ephemeral range (32768 and up here), so an outgoing socket cannot take
# the port between the check and the server's bind.
pg_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 12000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

stop_pg_cluster() {
  [ -n "${PG_TEST_DIR:-}" ] || return 0
  pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_TEST_DIR"
  PG_TEST_DIR=
}

start_pg_cluster() {
  PG_BIN=$(pg_bindir) || return 1
  PG_OWNER=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    PG_OWNER=postgres
    id -u postgres >/dev/null 2>&1 || PG_OWNER=nobody
  fi
  PG_TEST_DIR=$(mktemp -d /tmp/textile-pg.XXXXXX)
  trap stop_pg_cluster EXIT
  trap 'exit 130' INT TERM
  chmod 700 "$PG_TEST_DIR"
  [ "$(id -u)" -eq 0 ] && chown "$PG_OWNER" "$PG_TEST_DIR"
  local password port
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  echo "$password" > "$PG_TEST_DIR/pw"
  [ "$(id -u)" -eq 0 ] && chown "$PG_OWNER" "$PG_TEST_DIR/pw"
  pg_as_owner "$PG_BIN/initdb" -D "$PG_TEST_DIR/data" -U textile --pwfile="$PG_TEST_DIR/pw" \
    --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  rm -f "$PG_TEST_DIR/pw"
  # Another process may still bind the port we picked: try a few.
  local attempt started=
  for attempt in 1 2 3; do
    port=$(pg_free_port) || { echo "no free port for the test server" >&2; return 1; }
    if pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w -t 60 \
      -o "-p $port -k $PG_TEST_DIR -c listen_addresses=127.0.0.1 -c max_connections=200 -c fsync=off" start >/dev/null; then
      started=1
      break
    fi
  done
  [ -n "$started" ] || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }
  export TEXTILE_TEST_PG="Provider=PostgreSQL;Host=127.0.0.1;Port=$port;Database=postgres;User ID=textile;Password=$password"
  echo "Test PostgreSQL server on port $port"
}
