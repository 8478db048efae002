#!/usr/bin/env bash
# Builds and tests this checkout on Debian 13 (Qt 6, exiv2 0.28, g++ 14) inside a chroot, as root.
#
# The Debian 13 root is kept in a cache folder outside the checkout (ORBISK_DEBIAN13_ROOT, by
# default /var/cache/orbisk/debian13) and reused while it is whole, so that later runs cost only
# the build. It is made with debootstrap from Debian's archive and equipped with the build tools;
# a stamp file written last says it is complete. A root without the stamp (an interrupted run) or
# one that no longer runs is wiped and made again.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)

root=${ORBISK_DEBIAN13_ROOT:-/var/cache/orbisk/debian13}
# debootstrap's own default archive unless ORBISK_DEBIAN_MIRROR names another; no host is named here.
mirror=${ORBISK_DEBIAN_MIRROR:-}
packages=(g++ make cmake pkg-config ccache qt6-base-dev qt6-svg-dev libexiv2-dev libzip-dev libfontconfig-dev
  libtiff-dev libjpeg-dev)
# Hugin's tools and enblend stitch (and nona and exiv2 judge the Hugin projects), as on this system.
packages+=(hugin-tools enblend exiv2)
# The stamp names the packages: a change of the list equips the root again.
stamp="$root/var/lib/orbisk-root-ready"
stamp_text="trixie ${packages[*]}"

say() { printf '== [%s] debian13: %s\n' "$(date +%H:%M:%S)" "$*"; }
fail() { printf 'debian13: %s\n' "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot, mount); run it with sudo"

# Everything mounted below the root, deepest first.
mounts_below_root() {
  awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r
}
unmount_all() {
  local m
  for m in $(mounts_below_root); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
}
# Never delete through a mount: with /dev or the checkout bound inside, rm would reach them.
wipe_root() {
  unmount_all
  if [ -n "$(mounts_below_root)" ]; then
    fail "cannot unmount everything below $root; not deleting it"
  fi
  rm -rf --one-file-system "$root"
}
trap unmount_all EXIT
trap 'exit 130' INT TERM HUP

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

retry() {
  local try
  for try in 1 2 3; do
    if "$@"; then return 0; fi
    say "attempt $try of 3 failed: $*"
    sleep $((try * 5))
  done
  return 1
}

root_is_usable() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ] \
    && in_root /bin/sh -c 'g++ --version && cmake --version && pkg-config --exists exiv2 Qt6Widgets' \
      >/dev/null 2>&1
}

make_root() {
  wipe_root
  mkdir -p "$(dirname "$root")"
  say "making the root with debootstrap (${mirror:-its default archive})"
  local try
  for try in 1 2 3; do
    if debootstrap --variant=minbase trixie "$root" ${mirror:+"$mirror"} >"$root.debootstrap.log" 2>&1; then
      break
    fi
    tail -n 5 "$root.debootstrap.log" >&2 || true
    [ "$try" = 3 ] && fail "debootstrap failed three times (log: $root.debootstrap.log)"
    say "debootstrap attempt $try of 3 failed; starting again"
    wipe_root
    sleep $((try * 5))
  done
}

mount_for_build() {
  mount -t proc proc "$root/proc"
  mount --bind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts" # apt and dpkg log through a terminal
  mkdir -p "$root/src"
  # The checkout is seen read-only at /src: the build writes only inside the root.
  mount --bind "$src" "$root/src"
  mount -o remount,bind,ro "$root/src"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

equip_root() {
  say "equipping the root: ${packages[*]}"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" # no services start in the root
  chmod +x "$root/usr/sbin/policy-rc.d"
  retry in_root apt-get -o Acquire::Retries=3 update -qq || fail "apt-get update failed in the root"
  retry in_root apt-get -o Acquire::Retries=3 install -y -qq --no-install-recommends "${packages[@]}" \
    >/dev/null || fail "installing the build tools in the root failed"
  in_root apt-get clean
  printf '%s\n' "$stamp_text" >"$stamp"
}

unmount_all
if [ -d "$root" ] && root_is_usable; then
  say "reusing the root in $root"
  mount_for_build
else
  [ -d "$root" ] && say "the root in $root is incomplete or broken; making it again"
  make_root
  mount_for_build
  equip_root
fi

say "$(in_root sh -c '. /etc/os-release; echo "$PRETTY_NAME"'), g++ $(in_root g++ -dumpfullversion)," \
  "Qt $(in_root pkg-config --modversion Qt6Core), exiv2 $(in_root pkg-config --modversion exiv2)"

# The build folder stays in the root between runs; the checkout is always at /src, so ccache
# there hits even when the checkout is a fresh clone elsewhere.
say "building with Qt 6, warnings as errors"
in_root cmake -S /src -B /build/orbisk -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_QT_MAJOR=6 \
  -DORBISK_WERROR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
in_root cmake --build /build/orbisk -j"$(nproc 2>/dev/null || echo 2)" -- --no-print-directory >/dev/null \
  || in_root cmake --build /build/orbisk -j1 -- --no-print-directory
say "testing"
in_root env QT_QPA_PLATFORM=offscreen ctest --test-dir /build/orbisk --output-on-failure \
  -j"$(nproc 2>/dev/null || echo 2)"
