#!/usr/bin/env bash
# Builds the libraries the Windows programs link statically and that Debian has no mingw-w64
# build of (wxWidgets 3.2 wxMSW, expat, GoogleTest), from Debian's own
# source packages, into a cache outside the clone. Prints the cache folder (the prefix) last.
#
#   scripts/windows-deps.sh            # builds what is missing, prints the prefix
#   scripts/windows-deps.sh --print    # prints the prefix it would use, builds nothing
#
# The sources come through a private deb-src list and apt state folder: the machine's apt
# configuration is left alone. The prefix is named after the source package versions, the
# compiler version and this recipe's revision, so a second run finds it and starts at once.
set -euo pipefail

RECIPE=1  # raise when the way the libraries are built changes
HOST=x86_64-w64-mingw32
CC=$HOST-gcc-posix
CXX=$HOST-g++-posix
JOBS=${JOBS:-$(nproc)}
ROOT=${RVX51_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rvx51-windows}
GTEST_SRC=/usr/src/googletest

log() { echo "windows-deps: $*" >&2; }

# --- A private apt that only knows Debian's deb-src lists ---------------------------------------
APT=$ROOT/apt
apt_opts=(
  -o Dir::Etc::sourcelist="$APT/sources.list" -o Dir::Etc::sourceparts=-
  -o Dir::State="$APT/state" -o Dir::Cache="$APT/cache"
  -o Dir::State::status="$APT/state/status"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root
)

# The machine's Debian mirrors and suites, as deb-src lines (deb822 and one-line lists both).
deb_src_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*debian.*\)$/deb-src \1/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        uris = suites = comps = key = ""; deb = 0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/ && $i ~ /deb/) deb = 1
          if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
          if ($i ~ /^Suites:/) { suites = $i; sub(/^Suites:[ \t]*/, "", suites) }
          if ($i ~ /^Components:/) { comps = $i; sub(/^Components:[ \t]*/, "", comps) }
          if ($i ~ /^Signed-By:/) { key = $i; sub(/^Signed-By:[ \t]*/, "", key) }
        }
        if (!deb || uris !~ /debian/) next
        n = split(suites, s, " ")
        for (j = 1; j <= n; j++)
          printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), uris, s[j], comps
      }' "$f"
  done
}

private_apt_update() {
  mkdir -p "$APT/state/lists/partial" "$APT/cache/archives/partial"
  touch "$APT/state/status"
  deb_src_lines | sort -u >"$APT/sources.list"
  [[ -s $APT/sources.list ]] || { log "no Debian mirror in /etc/apt"; exit 1; }
  # Refreshed once a day; the lists only name versions.
  if [[ -z $(find "$APT/state/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null) ]]; then
    apt-get "${apt_opts[@]}" -q update >&2
  fi
}

# Downloads a source package into $DL once, newest version first (a mirror may list a version
# it cannot serve yet); prints the version it has.
DL=$ROOT/downloads
fetch_source() {
  local pkg=$1 v
  mkdir -p "$DL"
  for v in $(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk '/^Version:/ { print $2 }' | sort -rV); do
    if [[ -f $DL/$pkg-$v.ok ]] ||
      (cd "$DL" && apt-get "${apt_opts[@]}" -q --download-only source "$pkg=$v" >"$DL/$pkg-$v.log" 2>&1); then
      touch "$DL/$pkg-$v.ok"
      echo "$v"
      return
    fi
  done
  log "no source of $pkg could be fetched; see $DL/$pkg-*.log"
  exit 1
}

# Unpacks a downloaded source package into $SRC; prints the folder.
unpack() {  # package version
  local dsc=$DL/${1}_${2#*:}.dsc
  (cd "$SRC" && dpkg-source --no-check -x "$dsc" >&2)
  find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1
}

# --- The cache key ----------------------------------------------------------------------------
for tool in $CC $CXX dpkg-source; do
  command -v "$tool" >/dev/null || { log "$tool missing: make deps installs it"; exit 1; }
done
private_apt_update
WX_VERSION=$(fetch_source wxwidgets3.2)
EXPAT_VERSION=$(fetch_source expat)
GTEST_VERSION=$(dpkg-query -W -f='${Version}' libgtest-dev)
COMPILER_VERSION=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null ||
  $CXX -dumpfullversion)
key="wx$WX_VERSION-expat$EXPAT_VERSION-gtest$GTEST_VERSION-gcc$COMPILER_VERSION-r$RECIPE"
key=${key//[^A-Za-z0-9.+_-]/_}
PREFIX=$ROOT/$key
if [[ ${1:-} == --print ]]; then
  echo "$PREFIX"
  exit 0
fi
if [[ -f $PREFIX/.complete ]]; then
  log "cached: $PREFIX"
  echo "$PREFIX"
  exit 0
fi

log "building into $PREFIX"
SRC=$ROOT/src/$key
rm -rf "$SRC" "$PREFIX"
mkdir -p "$SRC" "$PREFIX/include" "$PREFIX/lib"
# The builds' own output goes to a log; its end is shown when one fails.
LOG=$SRC/build.log
trap 'status=$?; if [[ $status -ne 0 && -f $LOG ]]; then tail -40 "$LOG" >&2; log "failed; the whole log: $LOG"; fi' EXIT

common_flags="-O2"
# ccache, where there is one, makes a rebuild after a recipe change cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(ccache)
  export CCACHE_BASEDIR=$SRC CCACHE_NOHASHDIR=1
fi
cmake_cross=(
  -DCMAKE_TOOLCHAIN_FILE="$(cd "$(dirname "$0")/.." && pwd)/cmake/mingw-w64-x86_64.cmake"
  -DCMAKE_CROSSCOMPILING_EMULATOR= -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_COMPILER_LAUNCHER="${launcher[*]}"
  -DCMAKE_CXX_COMPILER_LAUNCHER="${launcher[*]}"
)

# --- expat ------------------------------------------------------------------------------------
build_expat() {
  local dir
  dir=$(unpack expat "$EXPAT_VERSION")
  log "expat from $dir"
  # Debian's security patches test XML_DTD's value, as its autotools build defines it.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$dir/expat/expat_config.h.cmake"
  cmake -S "$dir/expat" -B "$dir/build-mingw" "${cmake_cross[@]}" -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON >>"$LOG" 2>&1
  cmake --build "$dir/build-mingw" -j "$JOBS" >>"$LOG" 2>&1
  cmake --install "$dir/build-mingw" >>"$LOG" 2>&1
}

# --- GoogleTest from libgtest-dev's source ------------------------------------------------------
build_gtest() {
  log "googletest from $GTEST_SRC"
  local b=$SRC/googletest-build
  cmake -S "$GTEST_SRC" -B "$b" "${cmake_cross[@]}" -Dgtest_disable_pthreads=OFF \
    -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON >>"$LOG" 2>&1
  cmake --build "$b" -j "$JOBS" >>"$LOG" 2>&1
  cmake --install "$b" >>"$LOG" 2>&1
}

# --- wxWidgets 3.2, wxMSW, static, base/core/adv/xml only -------------------------------------
build_wx() {
  local dir
  dir=$(unpack wxwidgets3.2 "$WX_VERSION")
  log "wxWidgets from $dir"
  mkdir -p "$dir/build-msw"
  # Everything the utility does not use is left out: it halves the build.
  (cd "$dir/build-msw" &&
    ../configure --host=$HOST --prefix="$PREFIX" --with-msw --disable-shared \
      --enable-unicode --disable-debug --disable-debug_info --disable-precomp-headers \
      --with-expat=sys --with-zlib=sys --without-libpng --without-libjpeg --without-libtiff \
      --without-liblzma --without-libcurl --without-regex --disable-svg \
      --without-opengl --disable-html --disable-htmlhelp --disable-xrc \
      --disable-aui --disable-ribbon --disable-propgrid --disable-richtext --disable-stc \
      --disable-webview --disable-mediactrl --disable-sound --disable-webrequest \
      --disable-sockets --disable-protocols --disable-url --disable-fs_inet --disable-ipc \
      --disable-debugreport --disable-tests --disable-compat30 \
      CC="${launcher[*]} $CC" CXX="${launcher[*]} $CXX" CFLAGS="$common_flags" CXXFLAGS="$common_flags" \
      CPPFLAGS="-I$PREFIX/include -DXML_STATIC" LDFLAGS="-L$PREFIX/lib" >>"$LOG" 2>&1 &&
    make -j"$JOBS" >>"$LOG" 2>&1 && make install >>"$LOG" 2>&1)
}

start=$SECONDS
for part in expat wx gtest; do
  log "building $part"
  "build_$part"
done
log "built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"

echo "wx $WX_VERSION, expat $EXPAT_VERSION, googletest $GTEST_VERSION, $CXX $COMPILER_VERSION" \
  >"$PREFIX/.complete"
rm -rf "$SRC"
log "done: $PREFIX"
echo "$PREFIX"
