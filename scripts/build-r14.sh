#!/usr/bin/env bash
# Builds Vistrel.arx for the real editor: a 32-bit Windows DLL with the
# Microsoft C++ ABI (cmake/r14.cmake), and beside it the ABI test host.
# Installs what it needs from Debian's packages when some are missing:
# clang, lld and llvm 14, Wine's headers (libwine-dev) and libc++'s headers
# (libc++-14-dev), CMake, Ninja, Python 3.
# Usage: scripts/build-r14.sh [BUILD_DIR]   (default: build-r14)
# The module lands in BUILD_DIR/Vistrel.arx; the build ends with the check
# of its headers, imports and exports (scripts/check-imports.py).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-r14}"

packages=(clang lld llvm libwine-dev libc++-14-dev cmake ninja-build python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/r14.cmake -DVISTREL_WERROR=ON >/dev/null
cmake --build "$dir"
echo "build-r14: $dir/Vistrel.arx"
