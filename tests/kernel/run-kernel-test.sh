#!/usr/bin/env bash
# The device layer, rvx51-cli and the Windows build's rvx51-cli.exe under Wine through the real
# Linux HID core: boots the distribution's generic kernel in QEMU (software emulation) with an
# initramfs holding busybox and the modules; it mounts this machine's system folders read-only
# over virtio-9p and runs our programs in a chroot of them, which emulate boards on /dev/uhid
# and test against them. docs/kernel-and-wine-tests.md says why each piece is there.
# Prints one line per check; exits non-zero on any failure, including a failure to
# install, build or boot.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$(date +%s%N)

build=${RVX51_KERNEL_BUILD:-build-kernel}
vm=$build/vm
boot_limit=${RVX51_KERNEL_TIMEOUT:-600}  # seconds; QEMU is always killed after that

fail() {
  echo "test-kernel: $*" >&2
  exit 1
}

# Wine, Xvfb, xdotool and python3 come with the test dependencies.
scripts/install-deps.sh qemu-system-x86 busybox-static cpio

# The kernel: the versioned package the generic meta-package names today (the cloud kernel has
# no 9p), unpacked, never installed (installing pulls initramfs-tools and udev onto the host).
kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9]/ { print $2; exit }'
}
package=$(kernel_package || true)
if [[ -z "$package" ]]; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -q
  package=$(kernel_package || true)
fi
[[ -n "$package" ]] || fail "no kernel package named by linux-image-amd64"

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
  # The HID core and uhid; virtio-9p for the shared folders and overlayfs for Wine's prefix. Each
  # module after the ones it depends on (the "depends=" of its .modinfo), in load order.
  : >"$kernel/modules.order"
  add_module() {
    local module=$1 found depends
    grep -qx "$module" "$kernel/modules.order" && return 0
    found=$(find "$modules/kernel" -name "$module.ko*" | head -n 1)
    if [[ -z $found ]]; then
      grep -Eq "/${module//[-_]/[-_]}\.ko$" "$modules/modules.builtin" || fail "$package has no $module module"
      return 0
    fi
    case "$found" in
      *.ko) cp "$found" "$kernel/$module.ko" ;;
      *.ko.xz) xz -dc "$found" >"$kernel/$module.ko" ;;
      *.ko.zst) zstd -qdc "$found" >"$kernel/$module.ko" ;;
    esac
    depends=$(strings "$kernel/$module.ko" | sed -n 's/^depends=//p' | head -n 1)
    for dependency in ${depends//,/ }; do add_module "$dependency"; done
    echo "$module" >>"$kernel/modules.order"
  }
  for module in hid uhid hid-generic virtio_pci 9pnet_virtio 9p overlay; do add_module "$module"; done
  cp "$unpacked"/boot/vmlinuz-* "$kernel/vmlinuz.part"
  mv "$kernel/vmlinuz.part" "$kernel/vmlinuz"
  rm -rf "$download" "$unpacked"
  trap - EXIT
fi

# udevd for the guest: Wine's HID bus hears of arrivals through udev's netlink events. Debian's
# udev, unpacked, never installed; its udevadm is also systemd-udevd.
udev=$build/udev
if [[ ! -x $udev/udevadm ]]; then
  echo "Fetching udev"
  download=$(mktemp -d)
  trap 'rm -rf "$download"' EXIT
  chmod 0777 "$download"
  (cd "$download" && apt-get download -q udev) || fail "cannot download udev"
  dpkg-deb -x "$download"/udev_*.deb "$download/x"
  mkdir -p "$udev"
  cp "$download/x/bin/udevadm" "$udev/udevadm"
  rm -rf "$download"
  trap - EXIT
fi

# Unsanitised programs: the sanitizer runtimes would be slower under TCG.
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DRVX51_SANITIZE=OFF -DRVX51_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target rvx51-cli rvx51-kernel-test
if grep -Eq 'libwx_gtk|libgtk|libgdk|libX11' <<<"$(ldd "$build/rvx51-cli")"; then
  fail "rvx51-cli links GUI libraries"
fi
# The Windows programs of the Windows build (`make test` has made it already).
windows=${RVX51_WINDOWS_BUILD:-build-windows}
[[ -f $windows/CMakeCache.txt ]] || make windows JOBS="$jobs"
cmake --build "$windows" -j "$jobs" --target rvx51-cli rvx51-config

# Wine's prefix, made once here (wineboot takes seconds on this machine, a minute under TCG)
# and the read-only lower layer of an overlay in the guest. Wine 8 starts its udev/hidraw bus
# only with SDL's turned off, even without libSDL2.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
template=$(realpath -m "$build")/wine-prefix-$(wine --version | tr -c 'A-Za-z0-9.\n-' _)
if [[ ! -f $template/.complete ]]; then
  echo "Making Wine's prefix"
  rm -rf "$build"/wine-prefix-*
  WINEPREFIX=$template wineboot -i
  WINEPREFIX=$template wine reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' \
    /t REG_DWORD /d 0 /f >/dev/null
  WINEPREFIX=$template wineserver -w
  touch "$template/.complete"
fi

# The guest's own folder (read-write): the programs, run from the guest's tmpfs since a large
# .exe mapped from 9p dies in Wine.
vm_share=$vm/share
rm -rf "$vm"
mkdir -p "$vm_share"
cp "$build/rvx51-cli" "$build/tests/kernel/rvx51-kernel-test" "$udev/udevadm" "$windows/rvx51-cli.exe" \
  "$windows/rvx51-config.exe" tests/kernel/wine_window_check.py tests/wine/window_wine_test.py "$vm_share/"
cat >"$vm_share/guest.sh" <<'GUEST'
#!/bin/sh
# In the chroot: the programs into tmpfs, udevd, a Wine server that outlives each program, the checks.
export PATH=/usr/sbin:/usr/bin HOME=/tmp/home WINEPREFIX=/tmp/prefix WINEDEBUG=-all
# No debugger for a program that crashes: headless, it would wait for ever.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe="
mkdir -p "$HOME" /tmp/rvx51 /run/udev
cp /work/rvx51-cli /work/rvx51-kernel-test /work/rvx51-cli.exe /work/rvx51-config.exe /work/*.py /tmp/rvx51/
cp /work/udevadm /tmp/rvx51/systemd-udevd
/tmp/rvx51/systemd-udevd --daemon
cd /tmp
Xvfb :1 -screen 0 1280x1024x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
export DISPLAY=:1
wineserver -p
# A program that hangs under Wine fails its check instead of the whole run.
if /tmp/rvx51/rvx51-kernel-test /dev/ttyS1 /tmp/rvx51/rvx51-cli "timeout 120 wine /tmp/rvx51/rvx51-cli.exe" \
  "python3 /tmp/rvx51/wine_window_check.py /tmp/rvx51/rvx51-config.exe /tmp/window-dump.txt"; then
  /tmp/rvx51/rvx51-kernel-test --verdict pass
else
  /tmp/rvx51/rvx51-kernel-test --verdict fail
fi
GUEST

# The initramfs: busybox and the modules; the rest comes over 9p.
root=$vm/root
mkdir -p "$root"/{bin,sbin,usr/bin,usr/sbin,proc,sys,dev,lib/modules} "$root"/newroot/{usr,etc,work,template,tmp,run,dev,proc,sys}
for link in bin sbin lib lib64; do ln -s "usr/$link" "$root/newroot/$link"; done
cp /bin/busybox "$root/bin/busybox"
ln -s busybox "$root/bin/sh"
cp "$kernel"/*.ko "$kernel/modules.order" "$root/lib/modules/"
cat >"$root/init" <<'EOF2'
#!/bin/sh
/bin/busybox --install -s
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
for module in $(cat /lib/modules/modules.order); do insmod /lib/modules/$module.ko; done
r=/newroot
p9="-t 9p -o trans=virtio,version=9p2000.L,msize=262144"
mount $p9,ro usr $r/usr
mount $p9,ro etc $r/etc
mount $p9,ro template $r/template
mount $p9 work $r/work
mount -t tmpfs -o size=1g tmpfs $r/tmp
mount -t tmpfs tmpfs $r/run
mount -t devtmpfs devtmpfs $r/dev
mkdir -p $r/dev/pts $r/dev/shm $r/tmp/prefix $r/tmp/.upper $r/tmp/.work
mount -t devpts devpts $r/dev/pts
mount -t tmpfs tmpfs $r/dev/shm
mount -t proc proc $r/proc
mount -t sysfs sysfs $r/sys
mount -t overlay overlay -o lowerdir=$r/template,upperdir=$r/tmp/.upper,workdir=$r/tmp/.work $r/tmp/prefix
chroot $r /bin/sh /work/guest.sh
poweroff -f
EOF2
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet) >"$vm/initramfs.cpio"

# TCG only: this machine's KVM cannot boot the kernel, and a hung QEMU never exits. With SMAP,
# wineboot meets a kernel oops under TCG. multidevs=remap keeps inode numbers of the folders'
# file systems apart.
share() { echo "local,path=$1,mount_tag=$2,security_model=none,multidevs=remap${3:+,$3}"; }
results=$vm/results.txt
: >"$results"
booted=$(date +%s%N)
set +e
timeout "$boot_limit" qemu-system-x86_64 -accel tcg,thread=multi -cpu max,-smap -m 2048 -smp 2 -nic none \
  -display none -serial stdio -serial "file:$results" -device isa-debug-exit,iobase=0xf4,iosize=0x04 -no-reboot \
  -virtfs "$(share /usr usr readonly=on)" -virtfs "$(share /etc etc readonly=on)" \
  -virtfs "$(share "$template" template readonly=on)" -virtfs "$(share "$vm_share" work)" \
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
