#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test.
# Usage: scripts/test.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir="${1:-build}"
shift || true
scripts/build.sh "$dir" -DVISTREL_WERROR=ON "$@"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
