#!/usr/bin/env bash
# Builds everything and runs every test with ctest, offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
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
build=${BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
