#!/bin/sh
# Builds the Debian package from the build with cpack, in a folder of its own, and checks its
# contents, its computed dependencies and its post-install step.
# usage: package_test.sh BUILD_DIR SOURCE_DIR EXPECTED_LIST VERSION
set -eu
build=$1 source=$2 expected=$3 version=$4
for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli identify man lexgrog lintian unshare; do
  command -v "$tool" >/dev/null || { echo "$tool not installed"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/rvx51-config_"$version"_*.deb) || fail "no package named rvx51-config_${version}_ARCH.deb"

# Files under /usr only, as the list says.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/files"
diff -u "$expected" "$work/files" || fail "package files differ from $expected"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -qv '^\./usr/\|^\./$' && fail "package has files outside /usr"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libhidapi-hidraw0 libwxgtk3.2 libwxbase3.2 libc6; do
  echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
"$(dirname "$0")/check_tree.sh" "$work/root/usr" "$source" "$expected" "$version"

# The post-install and post-removal steps, against an udevadm that records its calls and fails:
# nothing without udevd, a reload and a trigger where it runs, and never a failure.
dpkg-deb -e "$deb" "$work/control"
mkdir "$work/stub"
printf '#!/bin/sh\necho "$*" >>"%s/calls"\nexit 1\n' "$work" >"$work/stub/udevadm"
chmod +x "$work/stub/udevadm"
run_step() { PATH="$work/stub:$PATH" unshare -rm sh -c "mount -t tmpfs none /run && $1 && sh '$work/control/$2' $3"; }
for step in "postinst configure" "postrm remove" "postrm purge"; do
  set -- $step
  rm -f "$work/calls"
  run_step "true" "$1" "$2" || fail "$step failed without udevd"
  [ ! -e "$work/calls" ] || fail "$step called udevadm without udevd: $(cat "$work/calls")"
  run_step "mkdir -p /run/udev && touch /run/udev/control" "$1" "$2" || fail "$step failed when udevadm failed"
  printf 'control --reload-rules\ntrigger --subsystem-match=hidraw --action=change\n' | diff -u - "$work/calls" ||
    fail "$step did not reload and trigger"
done
rm -f "$work/calls"
run_step "mkdir -p /run/udev && touch /run/udev/control" postrm upgrade || fail "postrm upgrade failed"
[ ! -e "$work/calls" ] || fail "postrm upgrade touched udev: $(cat "$work/calls")"

# Debian's checks: no error (warnings are printed for the log).
lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"
echo "package checked"
