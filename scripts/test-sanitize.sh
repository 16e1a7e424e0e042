#!/usr/bin/env bash
# Builds every program with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer (with float-cast-overflow, which GCC leaves out of
# "undefined") into build-asan/ and runs the whole test suite
# there. Any finding fails its test program. The MariaDB server of the tests
# is the system's and is not instrumented; only our programs are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
# As in scripts/build.sh: TEMPALO_WARNINGS_AS_ERRORS=ON|OFF switches the folder
# over (the optimiser at -O1 with the sanitizers finds warnings of its own).
werror=()
if [ -n "${TEMPALO_WARNINGS_AS_ERRORS:-}" ]; then
  werror=(-DTEMPALO_WARNINGS_AS_ERRORS="$TEMPALO_WARNINGS_AS_ERRORS")
fi
if [ ! -f "$build/build.ninja" ]; then
  # -O1 keeps the instrumented programs reasonably fast and the stacks readable;
  # line tables (-g1) are all a sanitizer stack needs, and they keep the hundred
  # instrumented test programs to a third less disk than full debug information.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTEMPALO_SANITIZE=ON "${launcher[@]}" "${werror[@]}" >/dev/null
elif [ -n "${TEMPALO_WARNINGS_AS_ERRORS:-}" ] \
     && ! grep -qx "TEMPALO_WARNINGS_AS_ERRORS:BOOL=$TEMPALO_WARNINGS_AS_ERRORS" "$build/CMakeCache.txt"; then
  cmake "$build" "${werror[@]}" >/dev/null
fi
cmake --build "$build" -j "${TEMPALO_JOBS:-$(nproc)}"

supp="$root/tests/sanitizer"
# Full stacks for every allocation: Qt is built without frame pointers, and a
# leak report (and a suppression) needs the frames inside Qt and ours.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest -j "${TEMPALO_TEST_JOBS:-$(nproc)}" --output-on-failure --timeout 600 "$@"
