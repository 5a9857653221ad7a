#!/usr/bin/env bash
# Requests per second and p99 latency of voltrush-server's score post and weekly list, on SQLite and
# on PostgreSQL, beside nginx serving a static file as large as the list reply, in the same run.
# Needs wrk and nginx (scripts/setup.sh installs them) and a release build. Loopback only.
#   bench/server/run.sh [SECONDS] [CONNECTIONS]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
connections=${2:-32}
server=build/release/server/voltrush-server
here=bench/server
[ -x "$server" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }
for tool in wrk nginx; do command -v $tool >/dev/null || { echo "needs $tool (scripts/setup.sh)" >&2; exit 1; }; done

work=$(mktemp -d /tmp/vt-bench-XXXXXX)
pids=()
pg_ctl_bin=""
pg_user=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "$pg_ctl_bin" ]; then "${pg_user[@]}" "$pg_ctl_bin" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$work" "${www:-}"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# Starts the server on a database; sets $port.
start_server() {
  local db=$1
  port=$(free_port)
  head -c 32 /dev/urandom | base64 > "$work/key"
  "$server" --port "$port" --db "$db" --key-file "$work/key" --posts-per-minute 100000000 \
    --likes-per-minute 100000000 > "$work/server.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q listening "$work/server.log" && return; sleep 0.05; done
  cat "$work/server.log" >&2
  exit 1
}

# One wrk run; prints "requests/s p99".
measure() {
  local url=$1 script=${2:-}
  local args=(-t 4 -c "$connections" -d "${seconds}s" --latency)
  [ -n "$script" ] && args+=(-s "$script")
  wrk "${args[@]}" "$url" > "$work/wrk.txt"
  local rps p99 errors
  rps=$(awk '/Requests\/sec/ {print $2}' "$work/wrk.txt")
  p99=$(awk '$1 == "99%" {print $2}' "$work/wrk.txt")
  errors=$(awk '/Non-2xx/ {print $NF}' "$work/wrk.txt")
  echo "$rps $p99 ${errors:-0}"
}

results=()
run_engine() {
  local name=$1 db=$2
  start_server "$db"
  local base="http://127.0.0.1:$port"
  # Players for the list to show.
  wrk -t 2 -c 8 -d 2s -s "$here/post.lua" "$base" > /dev/null
  read -r rps p99 errors < <(measure "$base" "$here/post.lua")
  results+=("$name score post|$rps|$p99|$errors")
  read -r rps p99 errors < <(measure "$base" "$here/list.lua")
  results+=("$name weekly list|$rps|$p99|$errors")
  curl -s -d "table=useCorvalin&limit=15&order=ScoreWeek" "$base/Quillomat/Kestrune/GetScoreQV.php" > "$work/list.txt"
  kill "${pids[-1]}"
  wait "${pids[-1]}" 2>/dev/null || true
  unset 'pids[-1]'
}

run_engine sqlite "sqlite:$work/bench.db"

initdb_bin=$(ls /usr/lib/postgresql/*/bin/initdb 2>/dev/null | tail -1 || true)
if [ -n "$initdb_bin" ]; then
  mkdir -p "$work/pgsock"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$work" "$work/pgsock" 2>/dev/null || chown nobody "$work" "$work/pgsock"
    pg_user=(runuser -u "$(stat -c %U "$work")" --)
  fi
  "${pg_user[@]}" "$initdb_bin" -D "$work/pg" -A trust -U voltrush --no-sync > /dev/null
  pg_ctl_bin=$(dirname "$initdb_bin")/pg_ctl
  "${pg_user[@]}" "$pg_ctl_bin" -D "$work/pg" -l "$work/pg.log" -w \
    -o "-k $work/pgsock -c listen_addresses='' -c max_connections=100" start > /dev/null
  run_engine postgresql "postgresql://voltrush@/postgres?host=$work/pgsock"
else
  echo "PostgreSQL is not installed: its rows are left out" >&2
fi

# nginx: a static file as large as the list reply.
# nginx's workers run as their own user: the page lives where they can read it.
www=$(mktemp -d /tmp/vt-bench-www-XXXXXX)
chmod 755 "$www"
mkdir -p "$work/nginx"
cp "$work/list.txt" "$www/list.txt"
chmod 644 "$www/list.txt"
nginx_port=$(free_port)
cat > "$work/nginx.conf" <<CONF
daemon off;
worker_processes 4;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx; proxy_temp_path $work/nginx; fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx; scgi_temp_path $work/nginx;
  server { listen 127.0.0.1:$nginx_port; root $www; }
}
CONF
nginx -c "$work/nginx.conf" &
pids+=($!)
sleep 0.5
read -r nginx_rps nginx_p99 errors < <(measure "http://127.0.0.1:$nginx_port/list.txt")
results+=("nginx static $(stat -c %s "$www/list.txt") B|$nginx_rps|$nginx_p99|$errors")

echo "wrk: 4 threads, $connections connections, ${seconds}s each; $(nproc) cores"
printf "%-28s %12s %10s %8s %10s\n" "exchange" "requests/s" "p99" "non-2xx" "vs nginx"
for r in "${results[@]}"; do
  IFS='|' read -r name rps p99 errors <<< "$r"
  ratio=$(python3 -c "print(f'{float(\"$rps\")/float(\"$nginx_rps\"):.2f}')")
  printf "%-28s %12s %10s %8s %10s\n" "$name" "$rps" "$p99" "$errors" "$ratio"
done
