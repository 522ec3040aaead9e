#!/usr/bin/env bash
# The Windows stage: cross-compiles Vistrel.arx and vistrel-editor.exe with
# MinGW, then runs the end-to-end scenarios on the real Win32 API under Wine,
# in a fresh Wine prefix on a virtual X server, bounded in time.
# Usage: scripts/ci-wine.sh [BUILD_DIR]   (default: build-win)
# Ends with the line "N passed, N failed"; exits non-zero when one failed.
set -euo pipefail
cd "$(dirname "$0")/.."

# ---- inside the virtual X server -------------------------------------------
if [ "${1:-}" = "--under-x" ]; then
  dir="$2"
  results="$3"
  passed=0
  failed=0
  note() { echo "$1" >>"$results"; }

  echo "-- creating the Wine prefix"
  if ! timeout 180 wine wineboot --init </dev/null >/dev/null 2>&1; then
    echo "FAILED: wineboot could not create the prefix"
    note "0 1"
    exit 0
  fi
  timeout 60 wineserver -w || true

  echo "-- vistrel-editor.exe with the module: start-up and teardown"
  out="$(timeout 60 wine "$dir/vistrel-editor.exe" </dev/null 2>/dev/null | tr -d '\r')" && status=0 || status=$?
  echo "$out"
  if [ "$status" -eq 0 ] && grep -q '^Vistrel 1.0 loaded.$' <<<"$out" &&
     grep -q 'Type Vistrel to change the tip settings.' <<<"$out"; then
    echo "[       OK ] EditorPrintsTheBannerAndExitsZero"
    passed=$((passed + 1))
  else
    echo "[  FAILED  ] EditorPrintsTheBannerAndExitsZero (exit status $status)"
    failed=$((failed + 1))
  fi

  # The editor's command line: exit statuses and messages as on Linux.
  editor_case() {  # NAME STATUS TEXT ARGS...
    local name="$1" want="$2" text="$3"
    shift 3
    local got st
    got="$(timeout 60 wine "$dir/vistrel-editor.exe" "$@" </dev/null 2>&1 | tr -d '\r')" && st=0 || st=$?
    if [ "$st" -eq "$want" ] && grep -qF -- "$text" <<<"$got"; then
      echo "[       OK ] $name"
      passed=$((passed + 1))
    else
      echo "[  FAILED  ] $name (exit status $st, wanted $want)"
      echo "$got" | head -5
      failed=$((failed + 1))
    fi
  }
  editor_case EditorAnswersItsVersion 0 "vistrel-editor 1.0" --version
  editor_case EditorRefusesAnUnknownArgument 2 "unknown argument" --no-such-option
  editor_case EditorRefusesAMissingModule 2 "cannot open module" --module 'Z:\nonexistent\Vistrel.arx'
  editor_case EditorRefusesAFileThatIsNotAModule 2 "cannot load module" --module "$dir/CMakeCache.txt"
  # The LISP function at the editor's command line, and the real registry
  # keeping its change for the next run; a named .reg file gets the tree.
  reg="$(mktemp -u /tmp/vistrel-registry.XXXXXX).reg"
  editor_case EditorRunsTheLispFunction 0 "(nil 750)" --registry "$reg" --type "(Vistrel 750 nil)"
  editor_case EditorFindsTheSettingInTheRealRegistry 0 "(nil 750)" --type "(Vistrel)"
  if grep -q '"TimerInterval"=dword:000002ee' "$reg" 2>/dev/null; then
    echo "[       OK ] EditorSavesTheRegistryFile"
    passed=$((passed + 1))
  else
    echo "[  FAILED  ] EditorSavesTheRegistryFile"
    failed=$((failed + 1))
  fi
  rm -f "$reg"
  # A script whose directives are real input: the cursor moved with
  # SendInput, rests in the real message loop, Ctrl pressed and released,
  # a click, and the real message box answered No.
  script="$(mktemp /tmp/vistrel-script.XXXXXX)"
  printf '%s\n' "(Vistrel 500 T nil)" "@move-pixel 100,100" "@rest 600" "@ctrl down" "@ctrl up" \
    "@click left" "Vistrel" "T" "750" "@answer no" "VistrelUninstall" "(Vistrel)" >"$script"
  editor_case EditorRunsAScriptWithRealInput 0 "(T 750)" --script "$script"
  rm -f "$script"

  echo "-- scenarios"
  log="$(mktemp)"
  timeout 240 wine "$dir/scenarios/vistrel-editor.exe" --module "$dir/Vistrel.arx" </dev/null 2>/dev/null | tr -d '\r' | tee "$log" &&
    status=0 || status=$?
  counts="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -1 || true)"
  if [ -n "$counts" ]; then
    passed=$((passed + $(cut -d' ' -f1 <<<"$counts")))
    failed=$((failed + $(cut -d' ' -f3 <<<"$counts")))
  fi
  # A runner that died or timed out before its count is one failure more.
  if [ -z "$counts" ] || { [ "$status" -ne 0 ] && [ "$(cut -d' ' -f3 <<<"$counts")" = "0" ]; }; then
    echo "FAILED: the scenario runner ended with status $status"
    failed=$((failed + 1))
  fi
  rm -f "$log"
  timeout 30 wineserver -k || true
  note "$passed $failed"
  exit 0
fi

# ---- outside ---------------------------------------------------------------
dir="${1:-build-win}"

need=()
command -v x86_64-w64-mingw32-g++ >/dev/null || need+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || need+=(wine)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi

echo "-- cross-compiling with MinGW into $dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DVISTREL_WERROR=ON >/dev/null
cmake --build "$dir"

prefix="$(mktemp -d /tmp/vistrel-wine.XXXXXX)"
results="$(mktemp)"
cleanup() {
  WINEPREFIX="$prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix" "$results"
}
trap cleanup EXIT

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No prompts to install Mono or Gecko into the fresh prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="

timeout 480 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --under-x "$(pwd)/$dir" "$results" ||
  echo "FAILED: the Wine stage did not finish in time"

read -r passed failed <"$results" 2>/dev/null || { passed=0; failed=1; }
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
