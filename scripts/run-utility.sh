#!/bin/sh
# Starts the utility built in BUILD_DIR for `make run`. Options given are passed on as they are.
# Without options it starts on the board when one is attached that this user may open, and
# otherwise on the demo cockpit: three simulated boards in demo-cockpit/ of the clone, made on
# the first run. Simulated boards replace USB, so a board plugged in meanwhile is not seen.
# usage: run-utility.sh BUILD_DIR [OPTION...]
set -eu
build=$1
shift
[ $# -eq 0 ] || exec "$build/rvx51-config" "$@"

# Only the kernel's descriptions in sysfs are read and the node's permissions asked: no device
# is opened here, so nothing can wait on a board that does not answer.
denied=
for uevent in /sys/class/hidraw/hidraw*/device/uevent; do
  [ -r "$uevent" ] || continue
  grep -qi '^HID_ID=[0-9a-f]*:000004D8:0000FE7A$' "$uevent" || continue
  node=/dev/$(basename "$(dirname "$(dirname "$uevent")")")
  if [ -r "$node" ] && [ -w "$node" ]; then
    exec "$build/rvx51-config"
  fi
  denied=$node
done

demo=$(cd "$(dirname "$0")/.." && pwd)/demo-cockpit
[ -d "$demo" ] || "$build/rvx51-demo-cockpit" "$demo"
if [ -n "$denied" ]; then
  echo "A board is attached, but $denied is not yours to open: see \"Access to the board\" in docs/linux.md." >&2
fi
echo "No board to use: starting on the demo cockpit in demo-cockpit/ (simulated boards;" \
  "a board plugged in now is not seen until you start again)." >&2
exec "$build/rvx51-config" --simulate="$demo"
