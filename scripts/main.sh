#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the substitute
# editor with the Vistrel module on the bundled site plan: a tour that rests
# over each entity and prints every tip, and a picture of the drawing window
# with the last tip (build/site-plan.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
./build/vistrel-editor examples/site-plan.dxf --script examples/tour.scr --snapshot build/site-plan.png "$@"
echo "Snapshot written to build/site-plan.png"
