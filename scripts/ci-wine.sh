#!/usr/bin/env bash
# The Windows stage: cross-compiles Vistrel.arx, vistrel-editor.exe and the
# scenario runner with MinGW for 32-bit Windows, then runs the parity
# scenarios (tests/scenarios) on the real Win32 API under Wine, and the
# Windows editor's describe-all of every repository drawing, compared with
# the Linux build's golden files byte for byte. Every part runs in a 32-bit
# Wine prefix of its own on a virtual X server of its own, bounded in time:
# the real mouse of one must not move under another.
#
# describe-all rests the real mouse over each entity in turn, and the
# drawing window paints the view each entity is found in: about 35 ms an
# entity under Wine, 350 s for the largest drawing alone. So each drawing
# is described in runs of at most VISTREL_WINE_RUN_SIZE entities (default
# 250; describe-all --part), and VISTREL_WINE_JOBS workers (default: the
# processors less two, at most 8) take the runs, largest first; the runs of
# a drawing one after the other must be its golden file.
#
# Usage: scripts/ci-wine.sh [BUILD_DIR]   (default: build-win; relative to the
# repository or absolute)
# Ends with the line "N passed, N failed" (the runner's scenarios and one
# case a drawing); exits non-zero when one failed or a part did not finish.
set -euo pipefail
cd "$(dirname "$0")/.."

# ---- inside a virtual X server, in a Wine prefix of its own ----------------
# "--under-x scenarios DIR LOG": the runner's parity scenarios.
# "--under-x describe DIR WORK": runs of describe-all taken from WORK/queue
# until none is left, each run's output in WORK/NAME.K.out and its status
# in WORK/NAME.K.status.
if [ "${1:-}" = "--under-x" ]; then
  part="$2"
  dir="$3"
  case "$part" in
    scenarios)
      log="$4"
      began=$SECONDS
      # The runner counts every scenario, the editor's own runs among them.
      timeout 600 wine "$dir/scenarios/vistrel-editor.exe" --module "$dir/Vistrel.arx" \
        --editor "$dir/vistrel-editor.exe" --source "$(pwd)" </dev/null 2>/dev/null | tr -d '\r' >>"$log" || true
      echo "$((SECONDS - began))" >"$log.seconds"
      ;;
    describe)
      work="$4"
      began=$SECONDS
      while :; do
        # One line a run: NAME DRAWING K N.
        run="$(flock "$work/queue.lock" sh -c 'head -n 1 "$1"; sed -i 1d "$1"' - "$work/queue")"
        [ -n "$run" ] || break
        read -r name drawing k n <<<"$run"
        # Standard output is the console's text mode: its carriage returns
        # go before the comparison.
        status=0
        timeout 300 wine "$dir/vistrel-editor.exe" describe-all "$drawing" --json --part "$k/$n" \
          --registry "$work/$name.$k.reg" </dev/null 2>"$work/$name.$k.err" | tr -d '\r' >"$work/$name.$k.out" ||
          status=$?
        echo "$status" >"$work/$name.$k.status"
      done
      echo "$((SECONDS - began))" >>"$work/worker-seconds"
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

scripts/install-wine.sh i686-w64-mingw32-g++=g++-mingw-w64-i686 cmake ninja=ninja-build flock=util-linux

echo "-- cross-compiling with MinGW (i686) into $dir"
# A folder configured for another target (the 64-bit build of before) keeps
# its compiler whatever the toolchain now says: start it afresh.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER_AR:FILEPATH=.*i686-w64-mingw32' "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DVISTREL_WERROR=ON >/dev/null
cmake --build "$dir"

work="$(mktemp -d /tmp/vistrel-wine.XXXXXX)"
prefixes=()
cleanup() {
  for p in "${prefixes[@]}"; do
    WINEPREFIX="$p" timeout 30 wineserver -k >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

export WINEARCH=win32
export WINEDEBUG=-all
# No prompts to install Mono or Gecko into the fresh prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="

# One fresh prefix, made once and copied for each part.
start=$SECONDS
prefixes+=("$work/prefix")
if ! WINEPREFIX="$work/prefix" timeout 180 xvfb-run -a wine wineboot --init </dev/null >/dev/null 2>&1 ||
  ! WINEPREFIX="$work/prefix" timeout 60 wineserver -w; then
  echo "FAILED: wineboot could not create the Wine prefix"
  echo "0 passed, 1 failed"
  exit 1
fi
WINEPREFIX="$work/prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
copyPrefix() {
  cp -a "$work/prefix" "$1"
  prefixes+=("$1")
}

# The runs of describe-all: each drawing with a golden file cut into runs of
# at most run_size entities (its golden file has a line an entity), the
# largest runs first.
run_size="${VISTREL_WINE_RUN_SIZE:-250}"
jobs="${VISTREL_WINE_JOBS:-$(($(nproc) - 2))}"
[ "$jobs" -le 8 ] || jobs=8
[ "$jobs" -ge 1 ] || jobs=1
mkdir -p "$work/describe"
drawings=()
: >"$work/describe/runs"
for golden in tests/drawings/golden/*.describe.jsonl; do
  name="$(basename "$golden" .describe.jsonl)"
  drawing="tests/drawings/$name.dxf"
  [ -f "$drawing" ] || drawing="examples/$name.dxf"
  entities="$(wc -l <"$golden")"
  n=$(((entities + run_size - 1) / run_size))
  [ "$n" -ge 1 ] || n=1
  drawings+=("$name:$n")
  for k in $(seq 1 "$n"); do echo "$((entities / n)) $name $drawing $k $n" >>"$work/describe/runs"; done
done
sort -k1,1nr "$work/describe/runs" | cut -d' ' -f2- >"$work/describe/queue"
touch "$work/describe/queue.lock"
echo "-- $(wc -l <"$work/describe/queue") runs of describe-all on $jobs workers, beside the scenarios"

pids=()
copyPrefix "$work/scenarios-prefix"
WINEPREFIX="$work/scenarios-prefix" timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$0" --under-x scenarios "$dir" "$work/scenarios.log" >/dev/null 2>&1 &
pids+=($!)
for w in $(seq 1 "$jobs"); do
  copyPrefix "$work/describe-prefix-$w"
  WINEPREFIX="$work/describe-prefix-$w" timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$0" --under-x describe "$dir" "$work/describe" >/dev/null 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || echo "FAILED: a part of the Wine stage did not finish in time"
done
touch "$work/scenarios.log"
echo "-- scenarios ($(cat "$work/scenarios.log.seconds" 2>/dev/null || echo "?") s)"
cat "$work/scenarios.log"

# Each drawing whose runs, one after the other, are its golden file is one
# case passed.
echo "-- describe-all against the Linux build (workers busy for $(sort -n "$work/describe/worker-seconds" 2>/dev/null |
  tr '\n' ' ')s)"
same=0
different=0
for entry in "${drawings[@]}"; do
  name="${entry%%:*}"
  n="${entry#*:}"
  golden="tests/drawings/golden/$name.describe.jsonl"
  unfinished=""
  : >"$work/$name.out"
  for k in $(seq 1 "$n"); do
    status="$(cat "$work/describe/$name.$k.status" 2>/dev/null || echo "none")"
    [ "$status" = "0" ] || unfinished="$unfinished $k"
    cat "$work/describe/$name.$k.out" >>"$work/$name.out" 2>/dev/null || true
  done
  if [ -z "$unfinished" ] && cmp -s "$work/$name.out" "$golden"; then
    echo "describe-all $name: same"
    same=$((same + 1))
  else
    echo "describe-all $name: DIFFERENT ($(diff "$work/$name.out" "$golden" | grep -c '^>' || true) of" \
      "$(wc -l <"$golden") lines${unfinished:+; run(s) of $n not finished:$unfinished})"
    different=$((different + 1))
  fi
done
echo "-- the Wine parts took $((SECONDS - start)) s"

# The runner's own count is the scenarios'; a runner that did not get to it
# (it died, hung or never started) is one failure.
counts="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$work/scenarios.log" | tail -1 || true)"
if [ -z "$counts" ]; then
  echo "FAILED: the scenario runner ended without its count"
  counts="0 passed, 1 failed"
fi
if [ "$((same + different))" -eq 0 ]; then
  echo "FAILED: describe-all was compared on no drawing"
  different=1
fi
passed=$(($(cut -d' ' -f1 <<<"$counts") + same))
failed=$(($(cut -d' ' -f3 <<<"$counts") + different))
echo "$passed passed, $failed failed"
[ "$failed" = "0" ] && [ "$passed" != "0" ]
