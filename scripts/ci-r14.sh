#!/usr/bin/env bash
# The R14 stage: builds the module the real editor loads and the ABI test
# host (scripts/build-r14.sh, which checks the module's imports against the
# .def files and the host's exports), then, in a fresh 32-bit Wine prefix
# on a virtual X server, runs the host's table of cases against the real
# Vistrel.arx, its tips compared with the substitute editor's describe-all
# of tests/abi/families.dxf, and once more against the module built from a
# deliberately wrong declaration, which must fail.
# Usage: scripts/ci-r14.sh LINUX_EDITOR [BUILD_DIR]   (default: build-r14)
# Ends with the line "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
editor="${1:?usage: scripts/ci-r14.sh LINUX_EDITOR [BUILD_DIR]}"
dir="${2:-build-r14}"
case "$dir" in
  /*) ;;
  *) dir="$(pwd)/$dir" ;;
esac

# ---- inside the virtual X server ----------------------------------------------
if [ "${3:-}" = "--under-x" ]; then
  log="$4"
  if ! timeout 180 wine wineboot --init </dev/null >/dev/null 2>&1; then
    echo "FAILED: wineboot could not create the prefix" >>"$log"
    exit 0
  fi
  timeout 60 wineserver -w || true
  cd "$dir/abi"
  timeout 120 wine acad.exe --module "$dir/Vistrel.arx" --expected "$dir/families.describe.jsonl" \
    </dev/null 2>/dev/null | tr -d '\r' >"$dir/abi-table.log" || true
  timeout 120 wine acad.exe --module "$dir/r14/Vistrel-wrong-declaration.arx" \
    --expected "$dir/families.describe.jsonl" </dev/null 2>/dev/null | tr -d '\r' >"$dir/abi-wrong.log" || true
  timeout 30 wineserver -k || true
  exit 0
fi

# ---- outside ------------------------------------------------------------------------
scripts/install-wine.sh
scripts/build-r14.sh "$dir"
# The substitute's tips of the same entities.
data="$(mktemp -d)"
XDG_DATA_HOME="$data" "$editor" describe-all tests/abi/families.dxf --json --registry "$data/r.reg" \
  >"$dir/families.describe.jsonl" 2>/dev/null
rm -rf "$data"

prefix="$(mktemp -d /tmp/vistrel-r14.XXXXXX)"
cleanup() {
  WINEPREFIX="$prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
rm -f "$dir/abi-table.log" "$dir/abi-wrong.log"
timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$editor" "$dir" --under-x "$dir/abi-x.log" ||
  echo "FAILED: the R14 stage did not finish in time"
touch "$dir/abi-table.log" "$dir/abi-wrong.log" "$dir/abi-x.log"
cat "$dir/abi-x.log"
echo "-- the ABI host's table with Vistrel.arx"
cat "$dir/abi-table.log"
counts="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$dir/abi-table.log" | tail -1 || true)"
[ -n "$counts" ] || counts="0 passed, 1 failed"
passed=$(cut -d' ' -f1 <<<"$counts")
failed=$(cut -d' ' -f3 <<<"$counts")
# The import check ran in the build; it counts as one case.
passed=$((passed + 1))
echo "-- the same table with a module built from a wrong declaration (it must fail)"
cat "$dir/abi-wrong.log"
wrong="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$dir/abi-wrong.log" | tail -1 || true)"
if [ -n "$wrong" ] && [ "$(cut -d' ' -f3 <<<"$wrong")" != "0" ]; then
  echo "the wrong declaration fails the table, as it must"
  passed=$((passed + 1))
else
  echo "FAILED: the module built from a wrong declaration was not caught"
  failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" = "0" ]
