#!/usr/bin/env bash
# Starts or stops a private MariaDB server in a folder of its own: no system
# service, loopback only, a free TCP port plus a socket.
#
#   testdb.sh start DIR [OPTION...]   fresh data folder, server started, user "tempalo"
#                         created; OPTIONs go to mariadbd (kept for "up")
#   testdb.sh up DIR      server started on the data folder kept from before (fresh if none)
#   testdb.sh stop DIR    server stopped
#   testdb.sh has DIR DB  exit 0 when database DB exists
#   testdb.sh load DIR DB FILE...   (re)creates database DB from SQL files
#
# DIR/port and DIR/socket tell clients where to connect; the user "tempalo"
# (password "tempalo") may do everything over TCP, root only over the socket.
# With openssl installed, a test CA and a server certificate for 127.0.0.1 are
# made at start: the server offers TLS, DIR/tls/ca.pem verifies it, and
# DIR/tls/other-ca.pem is a CA that signed nothing.
set -euo pipefail

cmd=${1:?start|stop|load}
dir=$(realpath -m "${2:?folder}")
sock="$dir/mysqld.sock"

server_pid() { [ -f "$dir/mysqld.pid" ] && cat "$dir/mysqld.pid" 2>/dev/null || true; }

stop_server() {
  local pid; pid=$(server_pid)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/mysqld.pid"
}

free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 20000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  echo "no free port found" >&2; return 1
}

client() { mariadb --no-defaults --socket="$sock" -uroot "$@"; }

make_certs() {
    command -v openssl >/dev/null || return 0
    local t="$dir/tls"
    mkdir -p "$t"
    for ca in ca other-ca; do
      openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj "/CN=Tempalo test $ca" \
        -keyout "$t/$ca.key" -out "$t/$ca.pem" 2>/dev/null
    done
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$t/server.key" -out "$t/server.csr" 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >"$t/server.ext"
    openssl x509 -req -in "$t/server.csr" -CA "$t/ca.pem" -CAkey "$t/ca.key" -CAcreateserial -days 7 \
      -extfile "$t/server.ext" -out "$t/server.pem" 2>/dev/null
}

start_server() {
    local user; user=$(id -un)
    local port; port=$(free_port)
    local tls=() extra=()
    [ -f "$dir/tls/server.pem" ] && tls=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server.pem" --ssl-key="$dir/tls/server.key")
    [ -f "$dir/server-args" ] && mapfile -t extra <"$dir/server-args"
    mariadbd --no-defaults --datadir="$dir/data" --socket="$sock" --port="$port" \
      --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" --log-error="$dir/error.log" \
      --tmpdir="$dir/tmp" --user="$user" --skip-log-bin --skip-name-resolve \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      --innodb-buffer-pool-size=128M --innodb-log-file-size=32M \
      --innodb-flush-log-at-trx-commit=0 --sync-binlog=0 --innodb-doublewrite=0 \
      --max-connections=400 --max-allowed-packet=64M "${tls[@]}" "${extra[@]}" </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
      mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1 && break
      sleep 0.1
    done
    mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1 \
      || { echo "MariaDB did not start:"; tail -n 30 "$dir/error.log"; exit 1; }
    echo "$port" >"$dir/port"
    echo "$sock" >"$dir/socket"
}

init_data() {
    rm -rf "$dir"; mkdir -p "$dir/data" "$dir/tmp"
    [ $# -eq 0 ] || printf '%s\n' "$@" >"$dir/server-args"
    make_certs
    local user; user=$(id -un)
    mariadb-install-db --no-defaults --datadir="$dir/data" --user="$user" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log"; exit 1; }
    start_server
    client -e "CREATE USER 'tempalo'@'127.0.0.1' IDENTIFIED BY 'tempalo';
               GRANT ALL ON *.* TO 'tempalo'@'127.0.0.1' WITH GRANT OPTION;
               CREATE USER 'tempalo'@'localhost' IDENTIFIED BY 'tempalo';
               GRANT ALL ON *.* TO 'tempalo'@'localhost' WITH GRANT OPTION;"
}

case "$cmd" in
  start)
    stop_server
    shift 2
    init_data "$@"
    echo "MariaDB $(client -N -e 'SELECT VERSION()') on 127.0.0.1:$(cat "$dir/port")"
    ;;
  up)
    stop_server
    if [ -d "$dir/data/mysql" ]; then start_server; else init_data; fi
    ;;
  has)
    db=${3:?database}
    [ -n "$(client -N -e "SHOW DATABASES LIKE '$db'")" ]
    ;;
  stop)
    stop_server
    ;;
  load)
    db=${3:?database}; shift 3
    client -e "DROP DATABASE IF EXISTS \`$db\`; CREATE DATABASE \`$db\` CHARACTER SET utf8mb4;"
    for f in "$@"; do client "$db" <"$f"; done
    ;;
  *)
    echo "usage: $0 start|stop|load DIR [DB FILE...]" >&2; exit 2 ;;
esac
