#!/usr/bin/env bash
# Gives the demo's program settings (in $XDG_CONFIG_HOME, see scripts/demo.sh)
# the keys the demo needs and keeps everything else the program stored there
# (window sizes and states, the report designer's place ...):
#   the calendar page is switched on;
#   the remote-support web service is the stand-in at the address given, or
#   none when no address is given (a stand-in of an earlier run is gone).
#
#   scripts/demo-settings.sh PROGRAMSETTING [REMOTE_ADDRESS]
# PROGRAMSETTING is the built tools/programsetting.
set -euo pipefail
tool=$1
remote=${2:-}
"$tool" Workspace/ShowCalendar true
if [ -n "$remote" ]; then
  "$tool" Remote/TeamviewerBaseAddress "$remote"
else
  "$tool" --remove Remote/TeamviewerBaseAddress
fi
