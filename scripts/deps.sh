#!/usr/bin/env bash
# Installs what building orbisk needs on the systems it knows, and nothing when it is all there.
#
#   bash scripts/deps.sh [extra-package...]   install what is missing (extra packages too)
#   bash scripts/deps.sh --qt-major           print the Qt major this system builds with (5 or 6)
#
# The Qt major follows the system: Debian 12 and Ubuntu 22.04 build with Qt 5.15 (their Qt 6 is
# older than their Qt 5 is mature), Debian 13 and Ubuntu 24.04 with Qt 6. ORBISK_QT_MAJOR=5 or 6
# in the environment overrides the choice; the packages installed follow it.
# OS_RELEASE names another os-release file (for checking this script's answers).
set -euo pipefail

os_release=${OS_RELEASE:-/etc/os-release}
id="" version_id="" pretty=""
if [ -r "$os_release" ]; then
  # shellcheck disable=SC1090
  id=$(. "$os_release" && echo "${ID:-}")
  version_id=$(. "$os_release" && echo "${VERSION_ID:-}")
  pretty=$(. "$os_release" && echo "${PRETTY_NAME:-}")
fi

case "$id:$version_id" in
  debian:12 | ubuntu:22.04) system_qt=5 ;;
  debian:13 | ubuntu:24.04) system_qt=6 ;;
  *) system_qt="" ;;
esac
qt_major=${ORBISK_QT_MAJOR:-$system_qt}
case "$qt_major" in
  5 | 6 | "") ;;
  *) echo "orbisk: ORBISK_QT_MAJOR is '$qt_major'; use 5 or 6" >&2; exit 2 ;;
esac

if [ "${1:-}" = --qt-major ]; then
  echo "$qt_major"
  exit 0
fi

# libtiff and libjpeg: a stitch's open sky is filled streaming the blender's TIFF into the JPEG.
common=(g++ make cmake pkg-config libexiv2-dev libzip-dev libfontconfig-dev libtiff-dev libjpeg-dev)
# Stitching drives Hugin's command-line tools and the enblend blender (orbisk-plan --stitch and its
# tests); the same names on every system listed here.
stitch=(hugin-tools enblend)
qt5=(qtbase5-dev libqt5svg5-dev qttools5-dev)
qt6=(qt6-base-dev qt6-svg-dev qt6-tools-dev)

if [ -z "$system_qt" ]; then
  # Not a system this script knows. When the tools are evidently there, build with them;
  # otherwise say what is needed instead of guessing package names.
  if command -v cmake >/dev/null 2>&1 && command -v pkg-config >/dev/null 2>&1 \
     && pkg-config --exists exiv2 libzip libtiff-4 libjpeg 2>/dev/null; then
    exit 0
  fi
  cat >&2 <<EOF
orbisk: this system (${pretty:-unknown, no $os_release}) is not one scripts/deps.sh knows
(Debian 12 or 13, Ubuntu 22.04 or 24.04). Install these with the system's package manager:
  - a C++17 compiler (g++ 9 or clang 10 or newer), make, CMake 3.16 or newer, pkg-config
  - Qt 6 (Core, Gui, Widgets, Svg, Test; development files), or Qt 5.15 with the same modules
  - exiv2 0.27 or 0.28, libzip 1.5 or newer, libtiff 4 and libjpeg (or libjpeg-turbo)
    (development files); fontconfig's development
    files where Qt uses fontconfig (optional: it makes the window start sooner)
  - for stitching (optional): Hugin's command-line tools (cpfind, cpclean, autooptimiser,
    pano_modify, nona) and enblend
  For example, Debian-based: ${common[*]} ${qt6[*]} ${stitch[*]}
               Fedora:       gcc-c++ make cmake pkgconf qt6-qtbase-devel qt6-qtsvg-devel exiv2-devel libzip-devel libtiff-devel libjpeg-turbo-devel fontconfig-devel
               Arch:         base-devel cmake pkgconf qt6-base qt6-svg exiv2 libzip libtiff libjpeg-turbo fontconfig
then run the build again (ORBISK_QT_MAJOR=5 picks Qt 5 where both are installed).
EOF
  exit 1
fi

packages=("${common[@]}" "${stitch[@]}")
if [ "$qt_major" = 6 ]; then packages+=("${qt6[@]}"); else packages+=("${qt5[@]}"); fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
    echo "orbisk: missing packages (${missing[*]}); run as root or install sudo." >&2
    exit 1
  fi
fi
echo "orbisk: installing ${missing[*]} (${pretty:-$id $version_id}, Qt $qt_major)" >&2
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o Acquire::Retries=3)
# The package lists of a fresh machine may be missing or stale: refresh them, retrying a network
# hiccup, before installing.
for try in 1 2 3; do
  if "${apt[@]}" update -qq; then break; fi
  [ "$try" = 3 ] && { echo "orbisk: apt-get update failed three times" >&2; exit 1; }
  sleep 5
done
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
