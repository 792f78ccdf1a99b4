#!/usr/bin/env bash
# The first start of scripts/run.sh: it seeds a new data folder once, and a start that fails
# half-way leaves no store behind, so that the next run seeds again instead of skipping it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A stand-in admin tool: every command writes into the store, like the real one; the command
# named by FAIL_AT fails after writing.
mkdir -p "$work/build/bin"
cat >"$work/build/bin/corvane-admin" <<'ADMIN'
#!/usr/bin/env bash
mkdir -p "$CORVANE_DATA_DIR/store"
echo "$1" >>"$CORVANE_DATA_DIR/store/commands"
[ "$1" = "${FAIL_AT:-}" ] && exit 1
exit 0
ADMIN
chmod +x "$work/build/bin/corvane-admin"

failures=0
# name | command that fails | store there before | expected status | store kept | commands run
cases=(
  "fresh folder|none|no|0|yes|create-owner seed-demo"
  "create-owner fails|create-owner|no|1|no|"
  "seed-demo fails|seed-demo|no|1|no|"
  "store already there|none|yes|0|yes|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name failAt existing wantStatus wantStore wantCommands <<<"$row"
  data="$work/data-${name// /-}"
  mkdir -p "$data"
  [ "$existing" = yes ] && mkdir -p "$data/store"
  (
    export CORVANE_DATA_DIR="$data" BUILD_DIR="$work/build" FAIL_AT="$failAt"
    source "$here/../../scripts/run.sh"
    seed_first_run
  ) >/dev/null 2>&1
  status=$?
  gotStore=no
  [ -d "$data/store" ] && gotStore=yes
  gotCommands=$({ tr '\n' ' ' <"$data/store/commands"; } 2>/dev/null | sed 's/ $//')
  if [ "$status" != "$wantStatus" ] || [ "$gotStore" != "$wantStore" ] || [ "$gotCommands" != "$wantCommands" ]; then
    echo "FAIL $name: status $status (want $wantStatus), store $gotStore (want $wantStore)," \
      "commands '$gotCommands' (want '$wantCommands')"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
exit "$failures"
