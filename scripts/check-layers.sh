#!/usr/bin/env bash
# Checks that every source file includes only from its own room and the rooms it stands on, so
# that the arrows between the folders run one way (CONTRIBUTING.md).
#   bash scripts/check-layers.sh [SOURCE_DIR]   prints each upward include; exit 1 when there is one
#   bash scripts/check-layers.sh --planted      proves the check fails on a planted upward include
set -euo pipefail

# The one table of allowed arrows: a room, then the rooms its files may include besides its own.
# The window's room is shell/ with its forms (ui/), theme (theme/) and images (resources/);
# orbisk-plan (cli/) stands on render/ and never on the window's room.
allowed_table='
base
model     base
optics    base model
plans     base model optics
import    base model optics plans
coverage  base model optics plans import
mission   base model optics plans
stitch    base model optics plans import
session   base model optics plans import coverage mission stitch
render    base model optics plans import coverage mission stitch session
resources
shell     base model optics plans import coverage mission stitch session render resources theme ui
theme     base model optics plans import coverage mission stitch session render resources shell ui
ui        base model optics plans import coverage mission stitch session render resources shell theme
app       base model optics plans import coverage mission stitch session render resources shell theme ui
cli       base model optics plans import coverage mission stitch session render resources
'

if [ "${1:-}" = --planted ]; then
  here=$(cd "$(dirname "$0")/.." && pwd)
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for room in $(awk 'NF { print $1 }' <<<"$allowed_table"); do
    [ -d "$here/$room" ] && cp -r "$here/$room" "$scratch/$room"
  done
  [ -f "$scratch/base/clock.cpp" ] || { echo "no base/clock.cpp to plant an include in" >&2; exit 1; }
  printf '#include "session/plansession.h"\n' >>"$scratch/base/clock.cpp"
  if out=$(bash "$0" "$scratch" 2>&1); then
    echo "the planted upward include in base/clock.cpp was not found" >&2
    exit 1
  fi
  grep -q 'base/clock.cpp.*session/plansession.h' <<<"$out" || { echo "unexpected report: $out" >&2; exit 1; }
  echo "the planted upward include was found"
  exit 0
fi

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
declare -A allowed
while read -r room rest; do
  [ -n "$room" ] || continue
  allowed[$room]=" $room $rest "
done <<<"$allowed_table"

bad=0
for room in "${!allowed[@]}"; do
  [ -d "$root/$room" ] || continue
  while IFS= read -r -d '' file; do
    while IFS= read -r target; do
      other=${target%%/*}
      # Includes without a folder (generated forms, this folder's private headers) stay in the room.
      [ "$other" != "$target" ] || continue
      # Folders that are no room of ours (tests' helpers) are none of this check's business.
      [ -n "${allowed[$other]+x}" ] || continue
      if [[ "${allowed[$room]}" != *" $other "* ]]; then
        echo "${file#"$root"/}: includes \"$target\", a room above $room/"
        bad=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(find "$root/$room" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
exit $bad
