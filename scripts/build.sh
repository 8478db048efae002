#!/usr/bin/env bash
# Configures once and builds incrementally.
#   bash scripts/build.sh [BUILD_DIR [CMAKE_OPTION...]]     (BUILD_DIR defaults to build/)
# The Qt major is the one scripts/deps.sh installs for this system (ORBISK_QT_MAJOR overrides it).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ $# -gt 0 ] && shift
qt_major=$(bash scripts/deps.sh --qt-major)
cache="$dir/CMakeCache.txt"
if [ ! -f "$cache" ] || [ $# -gt 0 ] || ! grep -qx "ORBISK_QT_MAJOR:STRING=$qt_major" "$cache"; then
  launcher=()
  # ccache, when a developer has it, makes rebuilds in several checkouts cheap.
  if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_QT_MAJOR="$qt_major" \
    "${launcher[@]}" "$@" >/dev/null
fi
cmake --build "$dir" -j"$(nproc 2>/dev/null || echo 2)" -- --no-print-directory >/dev/null \
  || cmake --build "$dir" -j1 -- --no-print-directory   # show the first error plainly
