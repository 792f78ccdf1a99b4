#!/usr/bin/env bash
# Builds the program (Release) and opens it on the embedded store, whose data lives in the user's
# XDG data folder (~/.local/share/Corvane). Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${BUILD_DIR:-build/release}

install_deps() {
  bash scripts/setup-deps.sh
}

build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target corvane_desktop corvane-admin
}

# First start (no store yet): the demo owner demo@corvane.local gets a freshly generated password,
# shown once below, and a salon full of demo data. No password is built into the program.
# A first start that fails half-way takes its half-made store away again: otherwise the next
# run would find a store, skip the seeding and leave a store without the demo owner.
seed_first_run() {
  local data=${CORVANE_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Corvane}
  [ -e "$data/store" ] && return 0
  echo "First start: creating the demo owner demo@corvane.local and its salon."
  local admin="$build/bin/corvane-admin"
  if ! { "$admin" create-owner --email demo@corvane.local --name "Compte démo" </dev/null &&
    "$admin" seed-demo --email demo@corvane.local; }; then
    rm -rf "$data/store"
    echo "First start failed (see above); nothing was kept. Run this command again." >&2
    exit 1
  fi
}

launch() {
  local program=("$build/bin/corvane_desktop" "$@")
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): running under Xvfb, off screen."
    exec xvfb-run -a "${program[@]}"
  fi
  exec "${program[@]}"
}

# Sourced (by the tests), the script only defines its steps.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  install_deps
  build
  seed_first_run
  launch "$@"
fi
