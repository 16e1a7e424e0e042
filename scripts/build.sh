#!/usr/bin/env bash
# Configures and builds Tempalo into build/: everything (tests included), or
# only the targets named as arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
launcher=()
# Several checkouts of the program share compiled objects when ccache is there.
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
# Configured once; afterwards Ninja re-runs CMake itself when a CMake file or a
# source folder's file list changed. The benchmarks are built too (not run), so
# they keep compiling; a build folder configured without them is switched over.
# TEMPALO_WARNINGS_AS_ERRORS=ON|OFF in the environment (scripts/test.sh sets
# ON) switches the build folder over; unset, it stays as configured.
werror=()
if [ -n "${TEMPALO_WARNINGS_AS_ERRORS:-}" ]; then
  werror=(-DTEMPALO_WARNINGS_AS_ERRORS="$TEMPALO_WARNINGS_AS_ERRORS")
fi
if [ ! -f "$root/build/build.ninja" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPALO_BUILD_BENCH=ON \
    "${launcher[@]}" "${werror[@]}" >/dev/null
elif ! grep -q '^TEMPALO_BUILD_BENCH:BOOL=ON' "$root/build/CMakeCache.txt" \
     || { [ -n "${TEMPALO_WARNINGS_AS_ERRORS:-}" ] \
          && ! grep -qx "TEMPALO_WARNINGS_AS_ERRORS:BOOL=$TEMPALO_WARNINGS_AS_ERRORS" "$root/build/CMakeCache.txt"; }; then
  cmake "$root/build" -DTEMPALO_BUILD_BENCH=ON "${werror[@]}" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$root/build" -j "${TEMPALO_JOBS:-$(nproc)}" "${targets[@]}"
