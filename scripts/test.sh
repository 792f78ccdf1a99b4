#!/usr/bin/env bash
# Builds everything and runs every test with ctest, offscreen.
#
#   scripts/test.sh                        the Release build and every test (build/test)
#   scripts/test.sh --sanitize [DIR...]    the tests under AddressSanitizer and
#                                          UndefinedBehaviorSanitizer (build/sanitize); only the
#                                          test folders named (e.g. platform app/core), all without
#                                          any; the build holds only what those tests need
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=false
test_dirs=()
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=true
  shift
  test_dirs=("$@")
fi
bash scripts/setup-deps.sh
# The cloud CLI's emulators that the REST clients' tests run against, from their lockfiles, when
# the lockfile is newer than what is installed. Without npm, or when the install fails, those
# tests are skipped with the reason, never passed.
if command -v npm >/dev/null; then
  for peer in tests/peers/firebase tests/peers/firebase/functions; do
    [ "$peer/package-lock.json" -nt "$peer/node_modules/.package-lock.json" ] || continue
    (cd "$peer" && npm ci --no-audit --no-fund --loglevel=error) ||
      echo "warning: could not install the test peer in $peer; its tests will be skipped" >&2
  done
fi
export QT_QPA_PLATFORM=offscreen
if ! $sanitize; then
  build=${BUILD_DIR:-build/test}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
  exit
fi

build=${BUILD_DIR:-build/sanitize}
dirs=$(IFS=';'; echo "${test_dirs[*]}")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF \
  "-DCORVANE_TEST_DIRS=$dirs" >/dev/null
cmake --build "$build" --target corvane_tests
# A finding fails its test; leaks are reported at the end of each test program.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
