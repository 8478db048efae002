#!/usr/bin/env bash
# Installs what building orbisk needs on Debian/Ubuntu, and nothing when it is all there.
set -euo pipefail

packages=(g++ make cmake pkg-config qtbase5-dev libqt5svg5-dev libexiv2-dev qttools5-dev "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "orbisk: missing packages (${missing[*]}) and no apt-get here; install them by hand." >&2
  exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
    echo "orbisk: missing packages (${missing[*]}); run as root or install sudo." >&2
    exit 1
  fi
fi
echo "orbisk: installing ${missing[*]}" >&2
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
