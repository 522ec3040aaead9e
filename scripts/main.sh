#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the substitute
# editor with the Vistrel module.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
./build/vistrel-editor "$@"
