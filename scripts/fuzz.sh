#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on a
# seed corpus of the shared drawings. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVISTREL_FUZZ=ON -DVISTREL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target dxf_fuzz
corpus=build-fuzz/corpus/dxf
mkdir -p "$corpus"
for f in ../shared/dxf/*.dxf examples/*.dxf; do
  # Small seeds keep the fuzzer fast; the large drawings are cut to their start.
  head -c 65536 "$f" > "$corpus/$(basename "$f")"
done
ASAN_OPTIONS=detect_leaks=1 ./build-fuzz/fuzz/dxf_fuzz -max_total_time="$seconds" -max_len=131072 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -15
