#!/usr/bin/env bash
# Checks that the C++ files of the tree are formatted with .clang-format.
#   bash scripts/check-format.sh          lists each file that differs; exit 1 when one does
#   bash scripts/check-format.sh --fix    formats them in place
# The tree is formatted with clang-format 14 (Debian 12's); another major formats a few
# constructs differently, so there the check only warns.
set -euo pipefail
cd "$(dirname "$0")/.."
wanted_major=14

tool=
for candidate in clang-format-$wanted_major clang-format; do
  if command -v "$candidate" >/dev/null 2>&1; then tool=$candidate; break; fi
done
if [ -z "$tool" ]; then
  echo "check-format: clang-format is not installed; formatting not checked" >&2
  exit 0
fi
major=$("$tool" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' ':!:build*')
if [ "${1:-}" = --fix ]; then
  "$tool" -i --style=file "${files[@]}"
  exit 0
fi

bad=()
for f in "${files[@]}"; do
  if ! "$tool" --style=file "$f" | cmp -s - "$f"; then bad+=("$f"); fi
done
[ ${#bad[@]} -eq 0 ] && exit 0
printf 'not formatted: %s\n' "${bad[@]}" >&2
if [ "$major" != "$wanted_major" ]; then
  echo "check-format: clang-format $major is not $wanted_major; the differences above are only a warning" >&2
  exit 0
fi
echo "run: bash scripts/check-format.sh --fix" >&2
exit 1
