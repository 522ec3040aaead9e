#!/usr/bin/env bash
# Starts the Windows editor (vistrel-editor.exe with Vistrel.arx, the MinGW
# build) under Wine on your own display, as a user runs it: the drawing in
# its window, the real mouse over it, lines typed into its command-line
# window. Cross-builds first when the build is missing or out of date.
# Usage: scripts/run-windows.sh [DRAWING.dxf] [editor options...]
#   (the options are the editor's own: --registry FILE.reg, --window WxH ...)
# Environment: VISTREL_WIN_BUILD (default build-win), WINEPREFIX (default a
# prefix of the editor's own under ~/.local/share/vistrel/wine, made on the
# first run, 32-bit). Needs no root once wine, wine32 and the MinGW compiler
# are installed; exits 2 with what is missing otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

missing() {
  echo "run-windows.sh: $1" >&2
  exit 2
}

if [ -z "${DISPLAY:-}" ]; then
  missing "no display: DISPLAY is not set (Wine shows its windows on an X display; start this from your desktop session)"
fi
# The editor is a 32-bit program, as the editors of its era: Wine's 32-bit
# part runs it.
command -v wine >/dev/null || missing "Wine is not installed (Debian: sudo apt-get install wine)"
wine="$(command -v wine)"
[ -x /usr/lib/wine/wine ] || [ -e /usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll ] ||
  missing "Wine's 32-bit part is not installed (Debian: sudo dpkg --add-architecture i386; sudo apt-get update; sudo apt-get install wine32:i386)"
command -v wineserver >/dev/null || [ -x /usr/lib/wine/wineserver ] ||
  missing "Wine's server is not installed (Debian: sudo apt-get install wine)"
command -v i686-w64-mingw32-g++ >/dev/null ||
  missing "the MinGW cross compiler is not installed (Debian: sudo apt-get install g++-mingw-w64-i686)"
command -v cmake >/dev/null || missing "CMake is not installed (Debian: sudo apt-get install cmake)"
command -v ninja >/dev/null || missing "Ninja is not installed (Debian: sudo apt-get install ninja-build)"

dir="${VISTREL_WIN_BUILD:-build-win}"
if [ ! -f "$dir/build.ninja" ]; then
  echo "-- configuring the Windows build in $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
fi
# Builds what changed; nothing when the build is up to date.
if ! cmake --build "$dir" >"$dir/run-windows-build.log" 2>&1; then
  tail -20 "$dir/run-windows-build.log" >&2
  echo "run-windows.sh: the Windows build failed (the whole log: $dir/run-windows-build.log)" >&2
  exit 1
fi

export WINEPREFIX="${WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/vistrel/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No offers to install Mono or Gecko into a new prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=}"
if [ ! -d "$WINEPREFIX" ]; then
  echo "-- making the Wine prefix $WINEPREFIX (once)"
  mkdir -p "$(dirname "$WINEPREFIX")"
  WINEARCH=win32 "$wine" wineboot --init </dev/null >/dev/null 2>&1 ||
    missing "Wine could not make its prefix in $WINEPREFIX"
fi

# Files named on the command line, as Wine's paths to them.
winPath() {
  if [ -e "$1" ] || [ -d "$(dirname "$1")" ]; then
    "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r' || printf '%s' "$1"
  else
    printf '%s' "$1"
  fi
}
args=()
takesFile=0
for a in "$@"; do
  if [ "$takesFile" = 1 ]; then
    args+=("$(winPath "$a")")
    takesFile=0
    continue
  fi
  case "$a" in
    --script | --registry | --config | --snapshot | --module) args+=("$a"); takesFile=1 ;;
    -*) args+=("$a") ;;
    *) args+=("$(winPath "$a")") ;;
  esac
done

# The editor is a windowed program whose input is its command-line window.
# From a terminal, Wine gives it the terminal as its console, where the
# transcript shows too; from the desktop it runs as Windows starts windowed
# programs, with no standard handles (and no console window beside it).
if [ -t 0 ]; then
  exec "$wine" "$(winPath "$dir/vistrel-editor.exe")" "${args[@]}"
else
  exec "$wine" start /wait /unix "$(cd "$dir" && pwd)/vistrel-editor.exe" "${args[@]}"
fi
