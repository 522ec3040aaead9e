#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on its
# seed corpus (fuzz/corpus/TARGET, and the hostile fixtures of
# tests/fixtures/hostile): the DXF reader, picking and the modeller body
# decoder (its bodies seeds are the solids and regions of tests/drawings),
# the registry-file reader, the LISP reader, scripts of the editor with the
# module, and tip template files read and evaluated. Undefined behaviour is
# fatal, an input may take 5 seconds and 2 GB at most. What a run finds is
# saved in fuzz/regressions/TARGET/, which the regression test replays:
# commit it with the fix.
# Usage: scripts/fuzz.sh [SECONDS_EACH] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(dxf_fuzz reg_fuzz lisp_fuzz script_fuzz template_fuzz); fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVISTREL_FUZZ=ON -DVISTREL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
failed=0
for target in "${targets[@]}"; do
  case "$target" in
    dxf_fuzz) limits=(-max_len=131072) ;;
    script_fuzz) limits=(-max_len=8192) ;;
    *) limits=(-max_len=16384) ;;
  esac
  work="build-fuzz/corpus/$target"  # new inputs go here, the seeds stay as they are
  found="fuzz/regressions/$target"
  log="build-fuzz/$target.log"
  mkdir -p "$work" "$found"
  echo "-- $target for ${seconds}s"
  if "./build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 "${limits[@]}" \
    -print_final_stats=1 -artifact_prefix="$found/" "$work" "fuzz/corpus/$target" tests/fixtures/hostile \
    >"$log" 2>&1; then
    grep -E '^Done|^stat::(number_of_executed_units|peak_rss_mb)' "$log" || tail -3 "$log"
  else
    failed=1
    # The whole report: sanitizer lines, the stack, the input's name.
    grep -nE 'runtime error|ERROR: |SUMMARY: |Timeout|out-of-memory|deadly signal' "$log" | head -20 || true
    tail -60 "$log"
    echo "-- $target FAILED: the input is in $found/ (log: $log)"
  fi
done
rmdir fuzz/regressions/* fuzz/regressions 2>/dev/null || true
exit "$failed"
