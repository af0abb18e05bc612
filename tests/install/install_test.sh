#!/bin/sh
# cmake --install into a staging folder (DESTDIR, prefix /usr), without root, then checks it.
# usage: install_test.sh BUILD_DIR SOURCE_DIR EXPECTED_LIST VERSION
set -eu
build=$1 source=$2 expected=$3 version=$4
for tool in desktop-file-validate appstreamcli identify man lexgrog; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
outside=$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || { echo "FAIL: installed outside the prefix: $outside" >&2; exit 1; }
"$(dirname "$0")/check_tree.sh" "$stage/usr" "$source" "$expected" "$version"
