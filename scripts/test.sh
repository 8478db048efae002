#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test (headless), in four
# stages:
#   1. this system's build (Debian 12: Qt 5, exiv2 0.27) and its tests       (build/)
#   2. the same tests built with AddressSanitizer and UBSan                  (build-asan/)
#   3. the Debian package: made, unpacked, its desktop entry and metainfo validated,
#      the unpacked orbisk-plan run
#   4. Debian 13 (Qt 6, exiv2 0.28, g++ 14) in a chroot kept in /var/cache   (scripts/debian13.sh)
# ORBISK_CI_SKIP_ASAN=1, ORBISK_CI_SKIP_PACKAGE=1 or ORBISK_CI_SKIP_DEBIAN13=1 leave a stage out
# while working on something else; CI runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
started=$(date +%s)
stage_start=$started
stage() {
  local now
  now=$(date +%s)
  printf '== [%s] +%ds total, +%ds since the last mark: %s\n' "$(date +%H:%M:%S)" \
    $((now - started)) $((now - stage_start)) "$*"
  stage_start=$now
}
skip() { [ "${1:-}" = 1 ]; }

extra=(clang-format hugin-tools exiv2) # nona and exiv2 judge the Hugin projects
skip "${ORBISK_CI_SKIP_PACKAGE:-}" || extra+=(dpkg-dev file desktop-file-utils appstream)
skip "${ORBISK_CI_SKIP_DEBIAN13:-}" || extra+=(debootstrap)
stage "installing what is missing"
bash scripts/deps.sh "${extra[@]}"

stage "checking the formatting"
bash scripts/check-format.sh

stage "building (Qt $(bash scripts/deps.sh --qt-major))"
bash scripts/build.sh
stage "testing"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$jobs"

if ! skip "${ORBISK_CI_SKIP_ASAN:-}"; then
  stage "building with AddressSanitizer and UBSan"
  bash scripts/build.sh build-asan -DORBISK_SANITIZE=ON -DORBISK_IMPORT_BENCH=OFF
  stage "testing under the sanitizers"
  # Any finding fails its test. The only leak suppressed is the Qt offscreen platform's own
  # (see the file); a leak of ours still fails. GLib (Qt's event loop on Linux) keeps small
  # blocks in per-thread caches unless G_SLICE=always-malloc, and LeakSanitizer crashed at exit
  # scanning them after a modal dialog's loop; from malloc it sees every block. Whole allocation stacks let the suppression
  # see past Qt's frames, which have no frame pointers.
  G_SLICE=always-malloc \
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
fi

if ! skip "${ORBISK_CI_SKIP_PACKAGE:-}"; then
  stage "packaging"
  deb=$(bash scripts/package.sh)
  echo "made $deb"
  dpkg-deb --field "$deb" Package Version Depends
  # The missions' KMZ is written with libzip: the package must ask for its library.
  dpkg-deb --field "$deb" Depends | grep -q 'libzip' || { echo "the package's Depends lack libzip" >&2; exit 1; }
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  dpkg-deb -x "$deb" "$scratch"
  for f in usr/bin/orbisk usr/bin/orbisk-plan usr/share/applications/orbisk.desktop \
           usr/share/icons/hicolor/scalable/apps/orbisk.svg usr/share/icons/hicolor/256x256/apps/orbisk.png \
           usr/share/metainfo/org.example.orbisk.metainfo.xml usr/share/man/man1/orbisk-plan.1; do
    [ -e "$scratch/$f" ] || { echo "the package lacks /$f" >&2; exit 1; }
  done
  desktop-file-validate "$scratch/usr/share/applications/orbisk.desktop"
  appstreamcli validate --no-net "$scratch/usr/share/metainfo/org.example.orbisk.metainfo.xml"
  "$scratch/usr/bin/orbisk-plan" --help | grep "^Usage: orbisk-plan" >/dev/null
  echo "the unpacked orbisk-plan --help runs"
fi

if ! skip "${ORBISK_CI_SKIP_DEBIAN13:-}"; then
  stage "Debian 13 in a chroot"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" bash scripts/debian13.sh
fi
