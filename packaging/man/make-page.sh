#!/bin/sh
# Makes a program's manual page from its own --help and --version, and the include file that holds
# what --help leaves out: make-page.sh PROGRAM INCLUDE DATE OUTPUT
set -eu
program=$1 include=$2 date=$3 output=$4
# help2man reads the synopsis from "Usage:" and "  or:" lines; the programs print the lower-case
# "usage:" with aligned continuation lines, which scripts and tests rely on.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$program")
cat >"$work/$name" <<WRAP
#!/bin/sh
ASAN_OPTIONS=detect_leaks=0 "$program" "\$@" | sed -e '1s/^usage:/Usage:/' -e 's/^       $name /  or:  $name /'
WRAP
chmod +x "$work/$name"
SOURCE_DATE_EPOCH=$(date -u -d "$date" +%s) help2man --no-info --section=1 --include="$include" \
  --output="$output" "$work/$name"
