#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package build/package/orbisk_<version>_<arch>.deb,
# its dependencies read from the libraries the programs were built with (dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh dpkg-dev file
bash scripts/build.sh
rm -rf build/package
cpack --config build/CPackConfig.cmake -G DEB >/dev/null
ls build/package/*.deb
