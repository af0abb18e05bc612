#!/bin/sh
# Makes a throwaway Wine prefix for the tests of the Windows build, or brings one up to date:
#
#   tests/wine/wine-prefix.sh PREFIX [DPI]
#
# Without network: Wine's Mono and Gecko installers are turned off (they would download, and
# their dialogs would hang a headless run). DPI (default 96) becomes the prefix's LogPixels, the
# display's DPI as Windows programs see it. Prints the environment lines to run Wine with.
set -eu
prefix=$1
dpi=${2:-96}
export WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# Wine reads the DPI from the user's desktop settings, older versions from the current config.
if [ "$(cat "$prefix/rvx51-dpi" 2>/dev/null)" != "$dpi" ]; then
  wineserver -k 2>/dev/null || true
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  echo "$dpi" >"$prefix/rvx51-dpi"
fi
echo "WINEPREFIX=$prefix"
echo "WINEDLLOVERRIDES=$WINEDLLOVERRIDES"
echo "WINEDEBUG=$WINEDEBUG"
