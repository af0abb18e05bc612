#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and those named as arguments,
# when any is missing. With --run first, only what building and running the utility need.
set -euo pipefail

# Building and running (rsvg-convert draws the icons from their SVG, help2man the manual pages from
# --help, cmark the user guide's HTML from its Markdown).
packages=(
  cmake make g++ pkg-config
  libwxgtk3.2-dev libgtk-3-dev libhidapi-dev libexpat1-dev libcli11-dev
  librsvg2-bin help2man cmark
)
# The Windows build: the cross compiler, Debian's zlib for it, apt-get source's unpacking, Wine
# for the tests.
# The Windows build: the cross compiler, Debian's source packages, the icon's tools, the installer
# maker, and Wine with what its X11 driver loads and the fonts its window draws with (they come
# only as recommendations, which are not installed here).
windows=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev librsvg2-bin imagemagick nsis
  wine wine64 fonts-wine fonts-liberation libfreetype6 libfontconfig1
  libxrender1 libxi6 libxrandr2 libxinerama1 libxcursor1 libxcomposite1 libxext6 libxxf86vm1
  libgtest-dev xvfb xauth
)
if [[ "${1:-}" == "--run" ]]; then
  shift
elif [[ "${1:-}" == "--windows" ]]; then
  shift
  packages+=("${windows[@]}")
else
  packages+=("${windows[@]}")
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    umockdev libumockdev-dev
    xvfb xauth xdotool xclip imagemagick x11-utils libxtst-dev x11-xkb-utils
    weston openbox
    dpkg-dev desktop-file-utils appstream lintian man-db python3
    clang libclang-rt-14-dev clang-format clang-tidy
  )
fi
packages+=("$@")  # more for one target, as the test through the kernel asks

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
