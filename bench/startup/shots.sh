#!/usr/bin/env bash
# Screenshots of orbisk as it starts, by day and by night, under a virtual display: the first
# frame, the camera selector opened and three menus opened. Two sets taken from two builds can be
# compared pixel by pixel:
#   bash bench/startup/shots.sh OUT_DIR [ORBISK_BINARY]
#   compare -metric AE before/day-window.png after/day-window.png null:
# Needs xvfb, xdotool, imagemagick and faketime.
set -euo pipefail
out=${1:?output folder}
bin=${2:-build/app/orbisk}
mkdir -p "$out"
home=$(mktemp -d)
# The appearance follows the clock off Windows and macOS: noon is day, 22:00 is night.
for shot in "day 12:00:00" "night 22:00:00"; do
  set -- $shot
  # A display of its own: Xvfb picks a free number and writes it to the file.
  Xvfb -displayfd 3 -screen 0 1000x800x24 3>"$home/display" >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  display=:$(cat "$home/display")
  HOME=$home DISPLAY=$display faketime "2026-03-01 $2" "$bin" >/dev/null 2>&1 &
  app=$!
  sleep 3
  win=$(DISPLAY=$display xdotool search --onlyvisible --name "orbisk 2" | head -1)
  DISPLAY=$display xdotool windowmove "$win" 0 0 mousemove 900 780
  sleep 0.5
  DISPLAY=$display import -window "$win" "$out/$1-window.png"
  # The picture the window hands to the window manager for its title bar.
  DISPLAY=$display xprop -id "$win" -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | md5sum >"$out/$1-title-icon.md5"
  # Each popup: open, take the whole screen, close with Escape.
  for popup in "camera 120 115" "file 20 10" "dji 250 10" "app 300 10"; do
    set -- $1 $popup
    DISPLAY=$display xdotool mousemove "$3" "$4" click 1
    sleep 0.7
    DISPLAY=$display xdotool mousemove 990 790
    sleep 0.3
    DISPLAY=$display import -window root "$out/$1-$2.png"
    DISPLAY=$display xdotool key Escape
    sleep 0.5
  done
  kill "$app"
  wait "$app" 2>/dev/null || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
done
rm -rf "$home"
