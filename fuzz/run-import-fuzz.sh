#!/usr/bin/env bash
# Builds the import fuzzer (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it on the seeds of fuzz/corpus/import.
# usage: fuzz/run-import-fuzz.sh [SECONDS (600)] [more libFuzzer options]
# FUZZ_TARGET=fuzz_imagefile runs the file-reading target instead of fuzz_imageentry.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
build=build-fuzz
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DORBISK_FUZZ=ON -DORBISK_TESTS=OFF \
    -DORBISK_IMPORT_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" -DORBISK_SKIP_DIRS=tools >/dev/null
fi
target=${FUZZ_TARGET:-fuzz_imageentry}
cmake --build "$build" --target "$target" -j"$(nproc 2>/dev/null || echo 2)"
mkdir -p "$build/fuzz/corpus-$target" "$build/fuzz/artifacts"
# New inputs go to build-fuzz/fuzz/corpus-TARGET; the seeds stay as they are.
exec "$build/fuzz/$target" "$build/fuzz/corpus-$target" fuzz/corpus/import \
  -dict=fuzz/import.dict -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz/artifacts/" -print_final_stats=1 "$@"
