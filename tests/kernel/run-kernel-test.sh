#!/usr/bin/env bash
# The device layer and rvx51-cli through the real Linux HID core: boots the distribution's
# cloud kernel in QEMU (software emulation) with an initramfs holding busybox, the HID
# modules and our programs, which emulate boards on /dev/uhid and test against them.
# Prints one line per check; exits non-zero on any failure, including a failure to
# install, build or boot.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$(date +%s%N)

build=${RVX51_KERNEL_BUILD:-build-kernel}
vm=$build/vm
boot_limit=${RVX51_KERNEL_TIMEOUT:-300}  # seconds; QEMU is always killed after that

fail() {
  echo "test-kernel: $*" >&2
  exit 1
}

scripts/install-deps.sh qemu-system-x86 busybox-static cpio

# The kernel: the versioned package the cloud meta-package names today, unpacked, never
# installed (installing pulls initramfs-tools and udev onto the host).
kernel_package() {
  apt-cache depends linux-image-cloud-amd64 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9]/ { print $2; exit }'
}
package=$(kernel_package || true)
if [[ -z "$package" ]]; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -q
  package=$(kernel_package || true)
fi
[[ -n "$package" ]] || fail "no kernel package named by linux-image-cloud-amd64"

kernel=$build/kernel/$package
if [[ ! -f $kernel/vmlinuz ]]; then
  echo "Fetching $package"
  rm -rf "$build/kernel"  # an older kernel is not used again
  mkdir -p "$kernel"
  download=$(mktemp -d)
  unpacked=$(mktemp -d)
  trap 'rm -rf "$download" "$unpacked"' EXIT
  chmod 0777 "$download"  # apt-get fetches as the _apt user
  (cd "$download" && apt-get download -q "$package") || fail "cannot download $package"
  dpkg-deb -x "$download"/*.deb "$unpacked"
  modules=$(echo "$unpacked"/lib/modules/*)
  for module in hid uhid hid-generic; do
    found=$(find "$modules/kernel/drivers/hid" -maxdepth 1 -name "$module.ko*" | head -n 1)
    case "$found" in
      *.ko) cp "$found" "$kernel/$module.ko" ;;
      *.ko.xz) xz -dc "$found" >"$kernel/$module.ko" ;;
      *.ko.zst) zstd -qdc "$found" >"$kernel/$module.ko" ;;
      *) grep -q "/$module.ko$" "$modules/modules.builtin" || fail "$package has no $module module" ;;
    esac
  done
  cp "$unpacked"/boot/vmlinuz-* "$kernel/vmlinuz.part"
  mv "$kernel/vmlinuz.part" "$kernel/vmlinuz"
  rm -rf "$download" "$unpacked"
  trap - EXIT
fi

# Unsanitised programs: the sanitizer runtimes would be more to copy and slower under TCG.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DRVX51_SANITIZE=OFF -DRVX51_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target rvx51-cli rvx51-kernel-test

# The initramfs: busybox, the modules, the programs and every library they load, at the
# paths the dynamic loader will look for them.
root=$vm/root
rm -rf "$vm"
mkdir -p "$root"/{bin,sbin,usr/bin,usr/sbin,proc,sys,dev,tmp,lib/modules,opt/rvx51}
cp /bin/busybox "$root/bin/busybox"
ln -s busybox "$root/bin/sh"
cp "$kernel"/*.ko "$root/lib/modules/" 2>/dev/null || true
programs=("$build/rvx51-cli" "$build/tests/kernel/rvx51-kernel-test")
for program in "${programs[@]}"; do
  libraries=$(ldd "$program" | grep -o '/[^ ]*') || fail "ldd $program"
  if grep -Eq 'libwx_gtk|libgtk|libgdk|libX11' <<<"$libraries"; then
    fail "$program links GUI libraries"
  fi
  for library in $libraries; do
    [[ -e $root$library ]] && continue
    mkdir -p "$root$(dirname "$library")"
    cp -L "$library" "$root$library"
  done
  strip -o "$root/opt/rvx51/$(basename "$program")" "$program"
done
cat >"$root/init" <<'EOF'
#!/bin/sh
/bin/busybox --install -s
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
# hid first: uhid and hid-generic need its symbols.
for module in hid uhid hid-generic; do
  [ -f /lib/modules/$module.ko ] && insmod /lib/modules/$module.ko
done
if /opt/rvx51/rvx51-kernel-test /dev/ttyS1 /opt/rvx51/rvx51-cli; then
  /opt/rvx51/rvx51-kernel-test --verdict pass
else
  /opt/rvx51/rvx51-kernel-test --verdict fail
fi
poweroff -f
EOF
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet) >"$vm/initramfs.cpio"

# TCG only: this machine's KVM cannot boot the kernel, and a hung QEMU never exits.
results=$vm/results.txt
: >"$results"
booted=$(date +%s%N)
set +e
timeout "$boot_limit" qemu-system-x86_64 -accel tcg -m 256 -smp 1 -nic none -display none \
  -serial stdio -serial "file:$results" -device isa-debug-exit,iobase=0xf4,iosize=0x04 -no-reboot \
  -kernel "$kernel/vmlinuz" -initrd "$vm/initramfs.cpio" -append "console=ttyS0 panic=-1 quiet" \
  </dev/null >"$vm/console.log" 2>&1
code=$?
set -e

seconds_since() {
  local ms=$((($(date +%s%N) - $1) / 1000000))
  printf '%d.%01d' $((ms / 1000)) $((ms % 1000 / 100))
}
vm_time=$(seconds_since "$booted")
elapsed=$(seconds_since "$started")
tr -d '\r' <"$results"
# isa-debug-exit makes QEMU end with 2 * code + 1: the guest writes 1 for a pass, 2 for a
# failure. 0 is a kernel panic or a power-off without a verdict, 124 the time limit.
if [[ $code -eq 3 ]] && grep -q '^RESULT .* 0 failed' "$results" && ! grep -q '^FAIL' "$results"; then
  echo "test-kernel: passed (${elapsed} s in all, ${vm_time} s of it in the VM)"
  exit 0
fi
echo "--- guest console ($vm/console.log) ---"
tail -n 40 "$vm/console.log"
case $code in
  5) fail "checks failed in the VM" ;;
  124) fail "the VM did not finish within $boot_limit s" ;;
  *) fail "the VM ended without a verdict (QEMU exit $code)" ;;
esac
