#!/usr/bin/env bash
# Retakes the README's screenshots of the window, by day and by night, under a virtual display
# with Debian's default fonts: the start-up plan after "Create XML".
# Needs (for this script only): apt-get install xvfb xdotool x11-utils imagemagick faketime
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/app/orbisk
display=:77
# The appearance follows the clock off Windows and macOS: noon is day, 22:00 is night.
for shot in "day 12:00:00" "night 22:00:00"; do
  set -- $shot
  out=docs/screenshot.png
  [ "$1" = night ] && out=docs/screenshot-night.png
  Xvfb "$display" -screen 0 1000x800x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display faketime "2026-03-01 $2" "$bin" >/dev/null 2>&1 &
  app=$!
  sleep 3
  win=$(DISPLAY=$display xdotool search --onlyvisible --name "orbisk 2" | head -1)
  DISPLAY=$display xdotool windowmove "$win" 0 0
  sleep 0.5
  DISPLAY=$display xdotool mousemove 50 45 click 1   # "Create XML" on the toolbar
  sleep 1
  DISPLAY=$display xdotool mousemove 900 700        # away, so no entry is highlighted
  sleep 1
  DISPLAY=$display import -window "$win" "$out"
  kill "$app"
  wait "$app" 2>/dev/null || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
done
