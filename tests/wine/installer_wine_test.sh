#!/bin/sh
# The Windows installer in a Wine prefix, as a person without administrator rights runs it:
#
#   tests/wine/installer_wine_test.sh INSTALLER VERSION
#
# (WINEPREFIX and the rest of Wine's environment as tests/wine/wine-prefix.sh prints them.)
# Installs silently, checks what landed where, that the installed rvx51-cli.exe runs, that the
# registry keys went to the user's part (user.reg) and none to the machine's (system.reg), then
# uninstalls silently and checks that nothing of it is left.
set -eu
installer=$(realpath "$1")
expected_version=$2
: "${WINEPREFIX:?}"
"$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX" >/dev/null
failures=0
check() {  # check DESCRIPTION COMMAND...
  what=$1
  shift
  if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
absent() { ! [ -e "$1" ]; }
no_line() { ! grep -qi "$1" "$2"; }

users=$(echo "$WINEPREFIX"/drive_c/users/*/AppData | sed 's|/AppData$||')
[ -d "$users" ] || { echo "no user folder in $WINEPREFIX"; exit 1; }
folder="$users/AppData/Local/Programs/RVX51 Configuration Utility"
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/RVX51 Configuration Utility.lnk"
wineserver -w
system_before=$(grep -ci rvx51 "$WINEPREFIX/system.reg" || true)

wine "$installer" /S
wineserver -w  # the registry is on disk once the server has ended
for file in bin/rvx51-config.exe bin/rvx51-cli.exe LICENSE.txt Uninstall.exe; do
  check "installed: $file" test -f "$folder/$file"
done
check "Start-menu entry" test -f "$shortcut"
version=$(wine "$folder/bin/rvx51-cli.exe" --version 2>/dev/null | tr -d '\r')
check "installed rvx51-cli.exe --version: $version" test "$version" = "rvx51-cli $expected_version"
wineserver -w
check "uninstaller entry in user.reg" grep -q 'CurrentVersion\\\\Uninstall\\\\rvx51-config\]' "$WINEPREFIX/user.reg"
check "nothing in system.reg" test "$(grep -ci rvx51 "$WINEPREFIX/system.reg" || true)" = "$system_before"

wine "$folder/Uninstall.exe" /S
wineserver -w  # the uninstaller runs on from a copy of itself in the temporary folder
check "uninstalled: the folder" absent "$folder"
check "uninstalled: the Start-menu entry" absent "$shortcut"
check "uninstalled: the keys in user.reg" no_line 'Uninstall\\\\rvx51-config\]' "$WINEPREFIX/user.reg"
check "uninstalled: the program's key in user.reg" no_line '^\[Software\\\\RVX51' "$WINEPREFIX/user.reg"
[ "$failures" = 0 ] && echo "all passed" || { echo "$failures failed"; exit 1; }
