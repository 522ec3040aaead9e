#!/usr/bin/env bash
# Installs what the Wine stages run with when some is missing: Wine with its
# 32-bit part (Debian's i386 architecture and wine32), a virtual X server and
# xauth, and the further packages named on the command line (each given as
# PACKAGE or PROGRAM=PACKAGE: installed when the program is not on the path).
# Usage: scripts/install-wine.sh [PROGRAM=PACKAGE | PACKAGE]...
set -euo pipefail
need=()
command -v wine >/dev/null || need+=(wine)
[ -x /usr/lib/wine/wine ] || [ -e /usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll ] || need+=(wine32:i386)
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
for want in "$@"; do
  program="${want%%=*}"
  package="${want#*=}"
  command -v "$program" >/dev/null || need+=("$package")
done
[ ${#need[@]} -gt 0 ] || exit 0
echo "Installing: ${need[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then $SUDO dpkg --add-architecture i386; fi
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${need[@]}" >/dev/null
