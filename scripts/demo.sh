#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB with a demo Orbeka
# database and starts Tempalo against it (sign in as demo / demo). The demo
# database lives in demo/ and is kept between runs until the fixture files
# change; delete demo/ to start over.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" tempalo jexcfg programsetting dialogs remotestandin styleshots

dbdir="$root/demo/db"
fixtures="$root/tests/fixtures/orbeka"
"$root/scripts/testdb.sh" up "$dbdir"
# The demo database is built anew when the fixture files changed since it was
# loaded (new demo rows show; changes made while trying the demo are dropped).
files=("$fixtures/schema.sql" "$fixtures/seed.sql" "$fixtures/demo.sql")
loaded_sum="$dbdir/fixtures.sha256"
current_sum=$(cat "${files[@]}" | sha256sum | cut -d' ' -f1)
if ! "$root/scripts/testdb.sh" has "$dbdir" orbeka_demo || [ "$(cat "$loaded_sum" 2>/dev/null)" != "$current_sum" ]; then
  echo "Loading the demo database from $fixtures"
  "$root/scripts/testdb.sh" load "$dbdir" orbeka_demo "${files[@]}"
  echo "$current_sum" >"$loaded_sum"
fi
trap '"$root/scripts/testdb.sh" stop "$dbdir"' EXIT

# PDFs of the demo go to demo/export/ (the ERP's export folder setting).
mkdir -p "$root/demo/export"
mariadb --no-defaults --socket="$(cat "$dbdir/socket")" -uroot orbeka_demo -e \
  "DELETE FROM REGISTRY WHERE MAINKEY='MAIN\\\\PFADE' AND NAME='EXPORT_DIR';
   INSERT INTO REGISTRY (MAINKEY, NAME, VAL_CHAR, VAL_TYP, CACHABLE, READONLY)
   VALUES ('MAIN\\\\PFADE', 'EXPORT_DIR', '$root/demo/export', 1, 'N', 'N');"

# The demo keeps its program settings in demo/config (the user's own settings
# are never touched; the client list below is written with them). What the
# program stores there (window sizes and states ...) stays from run to run;
# scripts/demo-settings.sh sets only the keys the demo needs.
mkdir -p "$root/demo/config/Orbeka"
export XDG_CONFIG_HOME="$root/demo/config"
# The client list is read from the program's folder.
app="$root/build/src/app"
"$root/build/tools/jexcfg" --name Demo --host 127.0.0.1 --port "$(cat "$dbdir/port")" \
  --user tempalo --password tempalo --database orbeka_demo >"$app/jex15.cfg"
remote_address=""
# DEMO_REMOTE=1 (and DEMO_SHOTS): the remote-support web service is played by a stand-in on
# 127.0.0.1, named in the demo's settings. The stand-in stops at exit.
if [ "${DEMO_REMOTE:-0}" = 1 ] || [ -n "${DEMO_SHOTS:-}" ]; then
  portfile="$root/demo/remote.port"
  rm -f "$portfile"
  "$root/build/tools/remotestandin" "$root/tests/fixtures/remote/connections.json" "$portfile" &
  standin=$!
  trap 'kill "$standin" 2>/dev/null; "$root/scripts/testdb.sh" stop "$dbdir"' EXIT
  for _ in $(seq 50); do [ -s "$portfile" ] && break; sleep 0.1; done
  remote_address="http://127.0.0.1:$(cat "$portfile")/"
fi
"$root/scripts/demo-settings.sh" "$root/build/tools/programsetting" "$remote_address"
# DEMO_SHOTS=OUTDIR: pictures of every window in both visual styles, filled with
# the demo data (under a virtual X server), instead of starting the program;
# DEMO_SHOTS_SIZE=WxH (default 1280x800) is the size of the virtual screen and
# of the main window on it; the dialogs open on that screen.
if [ -n "${DEMO_SHOTS:-}" ]; then
  cp "$app/jex15.cfg" "$root/build/tools/jex15.cfg"
  shots_size="${DEMO_SHOTS_SIZE:-1280x800}"
  xvfb-run -a -s "-screen 0 ${shots_size}x24" "$root/build/tools/styleshots" --demo \
    --size "$shots_size" "$DEMO_SHOTS"
  exit
fi
# DEMO_DIALOGS=1: the developer runner of the address picker and the document selection.
if [ "${DEMO_DIALOGS:-0}" = 1 ]; then
  cp "$app/jex15.cfg" "$root/build/tools/jex15.cfg"
  "$root/build/tools/dialogs" "$@"
  exit
fi
"$app/tempalo" "$@"
