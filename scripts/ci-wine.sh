#!/usr/bin/env bash
# The Windows stage: cross-compiles Vistrel.arx, vistrel-editor.exe and the
# scenario runner with MinGW for 32-bit Windows, then runs the parity
# scenarios (tests/scenarios) on the real Win32 API under Wine, in a fresh
# 32-bit Wine prefix on a virtual X server, bounded in time.
# Usage: scripts/ci-wine.sh [BUILD_DIR]   (default: build-win; relative to the
# repository or absolute)
# Ends with the line "N passed, N failed" (the runner's scenarios and one
# case a drawing); exits non-zero when one failed or a part did not finish.
set -euo pipefail
cd "$(dirname "$0")/.."

# ---- inside a virtual X server, in a Wine prefix of its own ----------------
# One part of the stage: "scenarios" (the runner's parity scenarios) or
# "describe" (describe-all on every repository drawing). The parts run side
# by side, each with its own prefix and X server: the real mouse of one
# must not move under the other.
if [ "${1:-}" = "--under-x" ]; then
  part="$2"
  dir="$3"
  log="$4"
  if ! timeout 180 wine wineboot --init </dev/null >/dev/null 2>&1; then
    echo "FAILED: wineboot could not create the prefix for the $part" | tee -a "$log"
    exit 0
  fi
  timeout 60 wineserver -w || true
  case "$part" in
    scenarios)
      # The runner counts every scenario, the editor's own runs among them.
      timeout 600 wine "$dir/scenarios/vistrel-editor.exe" --module "$dir/Vistrel.arx" \
        --editor "$dir/vistrel-editor.exe" --source "$(pwd)" </dev/null 2>/dev/null | tr -d '\r' >>"$log" || true
      ;;
    describe)
      # The Windows editor's describe-all, byte for byte the Linux build's
      # (the golden files, which the Linux tests hold the Linux editor to).
      # Standard output is the console's text mode: its carriage returns go
      # before the comparison. The real mouse rests over every entity in
      # turn, so the largest drawing takes minutes.
      scratch="$(mktemp -d)"
      for golden in tests/drawings/golden/*.describe.jsonl; do
        name="$(basename "$golden" .describe.jsonl)"
        drawing="tests/drawings/$name.dxf"
        [ -f "$drawing" ] || drawing="examples/$name.dxf"
        rm -f "$scratch/r.reg"
        if timeout 600 wine "$dir/vistrel-editor.exe" describe-all "$drawing" --json --registry "$scratch/r.reg" \
          </dev/null 2>/dev/null | tr -d '\r' >"$scratch/out" && cmp -s "$scratch/out" "$golden"; then
          echo "describe-all $name: same" >>"$log"
        else
          echo "describe-all $name: DIFFERENT ($(diff "$scratch/out" "$golden" | grep -c '^>' || true) of" \
            "$(wc -l <"$golden") lines)" >>"$log"
        fi
      done
      rm -rf "$scratch"
      ;;
  esac
  timeout 30 wineserver -k || true
  exit 0
fi

# ---- outside ---------------------------------------------------------------
dir="${1:-build-win}"
case "$dir" in
  /*) ;;
  *) dir="$(pwd)/$dir" ;;
esac

scripts/install-wine.sh i686-w64-mingw32-g++=g++-mingw-w64-i686 cmake ninja=ninja-build

echo "-- cross-compiling with MinGW (i686) into $dir"
# A folder configured for another target (the 64-bit build of before) keeps
# its compiler whatever the toolchain now says: start it afresh.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER_AR:FILEPATH=.*i686-w64-mingw32' "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DVISTREL_WERROR=ON >/dev/null
cmake --build "$dir"

work="$(mktemp -d /tmp/vistrel-wine.XXXXXX)"
cleanup() {
  for part in scenarios describe; do
    WINEPREFIX="$work/$part" timeout 30 wineserver -k >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

export WINEARCH=win32
export WINEDEBUG=-all
# No prompts to install Mono or Gecko into the fresh prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="

pids=()
for part in scenarios describe; do
  WINEPREFIX="$work/$part" timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$0" --under-x "$part" "$dir" "$work/$part.log" >/dev/null 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || echo "FAILED: a part of the Wine stage did not finish in time"
done
touch "$work/scenarios.log" "$work/describe.log"
echo "-- scenarios"
cat "$work/scenarios.log"
echo "-- describe-all against the Linux build"
cat "$work/describe.log"

# The runner's own count is the scenarios'; a runner that did not get to it
# (it died, hung or never started) is one failure.
counts="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$work/scenarios.log" | tail -1 || true)"
if [ -z "$counts" ]; then
  echo "FAILED: the scenario runner ended without its count"
  counts="0 passed, 1 failed"
fi
# Each drawing whose describe-all was compared is one case more.
same="$(grep -c '^describe-all .*: same$' "$work/describe.log" || true)"
different="$(grep -c '^describe-all .*: DIFFERENT' "$work/describe.log" || true)"
if [ "$((same + different))" -eq 0 ]; then
  echo "FAILED: describe-all was compared on no drawing"
  different=1
fi
passed=$(($(cut -d' ' -f1 <<<"$counts") + same))
failed=$(($(cut -d' ' -f3 <<<"$counts") + different))
echo "$passed passed, $failed failed"
[ "$failed" = "0" ] && [ "$passed" != "0" ]
