#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and those named as arguments,
# when any is missing.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libwxgtk3.2-dev libgtk-3-dev libhidapi-dev libexpat1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  umockdev libumockdev-dev
  xvfb xauth xdotool imagemagick
  librsvg2-bin dpkg-dev desktop-file-utils appstream
  libxtst-dev x11-xkb-utils python3
  clang libclang-rt-14-dev
  "$@"  # more for one target, as the test through the kernel asks
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${missing[@]}"
