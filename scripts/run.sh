#!/usr/bin/env bash
# Installs what is missing, builds, and starts orbisk.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
if [ "$(uname -s)" = Linux ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
   && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "orbisk is built (build/app/orbisk) but there is no display to show its window:" >&2
  echo "start it from a desktop session, or under Xvfb: xvfb-run build/app/orbisk" >&2
  exit 1
fi
exec build/app/orbisk "$@"
