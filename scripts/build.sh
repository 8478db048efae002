#!/usr/bin/env bash
# Configures once and builds incrementally into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  launcher=()
  # ccache, when a developer has it, makes rebuilds in several checkouts cheap.
  if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" -- --no-print-directory >/dev/null \
  || cmake --build build -j1 -- --no-print-directory   # show the first error plainly
