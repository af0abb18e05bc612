#!/bin/sh
# Checks an installed tree under PREFIX_DIR (a staging folder's usr/, or an unpacked package):
# every file where it belongs and nothing more, programs that print the version, an udev
# rule as shipped, icons at their sizes, and a desktop entry and metainfo that validate and
# point at what is installed.
# usage: check_tree.sh PREFIX_DIR SOURCE_DIR EXPECTED_LIST VERSION
set -eu
root=$1 source=$2 expected=$3 version=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

listed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
echo "$listed" | diff -u "$expected" - || fail "installed files differ from $expected"

for program in rvx51-config rvx51-cli; do
  [ -x "$root/bin/$program" ] || fail "$program not executable"
  said=$("$root/bin/$program" --version) || fail "$program --version failed"
  [ "$said" = "$program $version" ] || fail "$program --version said '$said'"
done

cmp "$source/packaging/70-rvx51.rules" "$root/lib/udev/rules.d/70-rvx51.rules" || fail "udev rule differs"

for size in 16 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$root/share/icons/hicolor/${size}x${size}/apps/org.rvx51.config.png")
  [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is $got"
done

desktop=$root/share/applications/org.rvx51.config.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
[ -z "$(desktop-file-validate "$desktop")" ] || fail "desktop entry has hints"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "desktop entry names icon '$icon', not installed"
exec=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/bin/$exec" ] || fail "desktop entry runs '$exec', not installed"
grep -qx 'Categories=Settings;HardwareSettings;' "$desktop" || fail "desktop entry is not a settings utility"

metainfo=$root/share/metainfo/org.rvx51.config.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" || fail "metainfo does not validate"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "metainfo does not launch the installed desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo names no MIT project licence"

# Manual pages that man renders without a warning (it exits 0 even when it warns) and whose
# NAME section apropos can read.
for page in rvx51-config rvx51-cli; do
  file=$root/share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man $page failed"
  [ -z "$warnings" ] || fail "man $page warns: $warnings"
  lexgrog "$file" | grep -q ": \"$page - [a-z]" || fail "lexgrog finds no NAME in $page: $(lexgrog "$file")"
done

# The pages are made from the programs' --help: every command and option it names is in its page.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/share/man/man1/rvx51-cli.1.gz" 2>/dev/null)
for word in $("$root/bin/rvx51-cli" --help | grep -o '^[a-z]*:\|--[a-z-]*' | tr -d : | grep -vx usage | sort -u); do
  printf '%s\n' "$rendered" | grep -qe "$word" || fail "rvx51-cli(1) does not name $word"
done

# Debian's compressed files: gzip -9n (no name, no time stamp, best compression).
for file in share/doc/rvx51-config/changelog.gz share/man/man1/rvx51-config.1.gz share/man/man1/rvx51-cli.1.gz; do
  header=$(head -c 10 "$root/$file" | od -An -tx1 | tr -d ' \n')
  [ "$header" = 1f8b0800000000000203 ] || fail "$file is not gzip -9n: $header"
done
zcat "$root/share/doc/rvx51-config/changelog.gz" | head -1 | grep -q "^rvx51-config ($version) " ||
  fail "changelog does not start with $version"
copyright=$root/share/doc/rvx51-config/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'License: MIT' "$copyright" || fail "copyright names no MIT licence"
echo "installed tree checked"
