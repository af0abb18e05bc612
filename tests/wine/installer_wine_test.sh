#!/bin/sh
# The Windows installer in a Wine prefix, as a person without administrator rights runs it:
#
#   tests/wine/installer_wine_test.sh INSTALLER VERSION
#
# (WINEPREFIX and the rest of Wine's environment as tests/wine/wine-prefix.sh prints them.)
# Installs silently, checks what landed where, that the installed rvx51-cli.exe runs, that the
# registry keys went to the user's part (user.reg) and none to the machine's (system.reg); while
# the installed window runs on its demo boards, that installing again and uninstalling fail and
# change nothing; then uninstalls silently and checks that nothing of it is left, but the
# person's own folders. Wine's menu builder, were it not off, would write into the XDG folders:
# they are the test's own here, and must stay empty.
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
users=$(echo "$WINEPREFIX"/drive_c/users/*/AppData | sed 's|/AppData$||')
[ -d "$users" ] || { echo "no user folder in $WINEPREFIX"; exit 1; }
folder="$users/AppData/Local/Programs/RVX51 Configuration Utility"
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
shortcut="$menu/RVX51 Configuration Utility.lnk"
demo_shortcut="$menu/RVX51 Configuration Utility (demo boards).lnk"
demo="$users/AppData/Local/rvx51/demo"
wineserver -w
system_before=$(grep -ci rvx51 "$WINEPREFIX/system.reg" || true)

wine "$installer" /S
wineserver -w  # the registry is on disk once the server has ended
for file in bin/rvx51-config.exe bin/rvx51-cli.exe LICENSE.txt Uninstall.exe doc/user-guide.html doc/cli.html; do
  check "installed: $file" test -f "$folder/$file"
done
for program in rvx51-config rvx51-cli; do
  check "$program.exe declares itself aware of long paths" grep -qa '<longPathAware[^>]*>true<' "$folder/bin/$program.exe"
done
check "Start-menu entry" test -f "$shortcut"
check "Start-menu entry of the demo boards" test -f "$demo_shortcut"
demo_argument() { tr -d '\000' <"$demo_shortcut" | grep -q -e '--demo'; }  # a link's texts are UTF-16
check "the demo entry starts the window with --demo" demo_argument
version=$(wine "$folder/bin/rvx51-cli.exe" --version 2>/dev/null | tr -d '\r')
check "installed rvx51-cli.exe --version: $version" test "$version" = "rvx51-cli $expected_version"
wineserver -w
check "uninstaller entry in user.reg" grep -q 'CurrentVersion\\\\Uninstall\\\\rvx51-config\]' "$WINEPREFIX/user.reg"
check "nothing in system.reg" test "$(grep -ci rvx51 "$WINEPREFIX/system.reg" || true)" = "$system_before"

# The window as the demo entry starts it: the demo cockpit is made on first use.
rm -rf "$demo"
wine "$folder/bin/rvx51-config.exe" --demo >/dev/null 2>&1 &
window=$!
for _ in $(seq 100); do [ -f "$demo/PEDESTAL.xml" ] && break; sleep 0.2; done
check "--demo made the demo cockpit" test -f "$demo/GLARESHIELD.xml" -a -f "$demo/OVERHEAD.xml" -a -f "$demo/PEDESTAL.xml"
sleep 2  # the window's program is loaded and open
tree() { (cd "$folder" && find . -type f -exec md5sum {} + | sort); }
before=$(tree)
status=0
wine "$installer" /S || status=$?
check "installing while the window runs fails (exit $status)" test "$status" -ne 0
check "installing while the window runs changes nothing" test "$(tree)" = "$before"
wine "$folder/Uninstall.exe" /S || true
sleep 5  # the uninstaller runs on from a copy of itself, and ends on its own
check "uninstalling while the window runs leaves it installed" test -f "$folder/Uninstall.exe"
check "uninstalling while the window runs changes nothing" test "$(tree)" = "$before"
kill "$window" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wait 2>/dev/null || true

wine "$folder/Uninstall.exe" /S
wineserver -w  # the uninstaller runs on from a copy of itself in the temporary folder
check "uninstalled: the folder" absent "$folder"
check "uninstalled: the Start-menu entry" absent "$shortcut"
check "uninstalled: the demo boards' entry" absent "$demo_shortcut"
check "kept: the demo cockpit, the person's own" test -f "$demo/PEDESTAL.xml"
check "nothing from Wine's menu builder" test -z "$(find "$work" -mindepth 2)"
check "uninstalled: the keys in user.reg" no_line 'Uninstall\\\\rvx51-config\]' "$WINEPREFIX/user.reg"
check "uninstalled: the program's key in user.reg" no_line '^\[Software\\\\RVX51' "$WINEPREFIX/user.reg"
[ "$failures" = 0 ] && echo "all passed" || { echo "$failures failed"; exit 1; }
