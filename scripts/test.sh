#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test against a private
# MariaDB server that the test run starts and stops itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Fails fast on an upward include between the layers (CTest runs it again).
python3 "$root/scripts/check-layers.py"
# A compiler warning in our own code fails the run, in both builds.
export TEMPALO_WARNINGS_AS_ERRORS=ON
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest -j "$(nproc)" --output-on-failure --timeout 600
# The same suite once more with AddressSanitizer and UndefinedBehaviorSanitizer
# (own build folder build-asan/), so memory errors, leaks and undefined
# behaviour fail CI too.
if [ "${TEMPALO_SKIP_SANITIZE:-0}" != 1 ]; then
  "$root/scripts/test-sanitize.sh"
fi
