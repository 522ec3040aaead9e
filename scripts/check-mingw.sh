#!/usr/bin/env bash
# Compiles every module source with the MinGW cross compiler against the
# real Windows headers: the module's Win32 calls must keep their real names
# and signatures.
set -euo pipefail
cd "$(dirname "$0")/.."
CXX=x86_64-w64-mingw32-g++
failed=0
count=0
while IFS= read -r src; do
  count=$((count + 1))
  if ! "$CXX" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -Isrc "$src"; then
    echo "FAILED: $src"
    failed=$((failed + 1))
  fi
done < <(find src -name '*.cpp' | sort)
echo "mingw compile check: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
