#!/bin/bash
# Runs the frame on a real desktop, headless: under weston (Wayland, GTK's own decorations, no
# seat), at scale 1 or 2, or under openbox on a private Xvfb (X11, decorations drawn by the window
# manager).
# Fails on a failed test, and on any "*** BUG ***", Gtk-CRITICAL or Gtk-WARNING line, except
# the gdk_seat_get_keyboard criticals of a compositor without a seat. The screenshots are named
# after the desktop and the theme (GTK_THEME=Adwaita:dark for the dark one).
# usage: run_desktop.sh wayland|wayland-scale2|openbox BUILD_DIR TEST_PROGRAM [SCREENSHOT_DIR]
set -u
mode=$1 build=$2 program=$3 shots=${4:-}
work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits up to 10 s for a command to succeed.
await() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }

case $mode in
  wayland | wayland-scale2)
    command -v weston >/dev/null || { echo "weston not installed"; exit 77; }
    export XDG_RUNTIME_DIR=$work
    scale=1
    [ "$mode" = wayland-scale2 ] && scale=2
    # The size is the desktop's in its own (logical) pixels; the pixman renderer draws what the
    # screenshooter reads, the debug extension lets it.
    weston --backend=headless-backend.so --use-pixman --socket=rvx51 --width=1400 --height=1050 \
      --scale=$scale --idle-time=0 --debug >"$work/desktop.log" 2>&1 &
    pids+=($!)
    await test -S "$work/rvx51" || { cat "$work/desktop.log"; fail "weston did not start"; }
    unset DISPLAY
    export WAYLAND_DISPLAY=rvx51 GDK_BACKEND=wayland
    # weston-screenshooter writes the whole output into the working folder.
    screenshot="sh -c 'cd $work/shots && rm -f *.png && weston-screenshooter && mv *.png \"\$0\"'"
    ;;
  openbox)
    for tool in Xvfb openbox xprop xdotool import; do
      command -v $tool >/dev/null || { echo "$tool not installed"; exit 77; }
    done
    Xvfb -displayfd 1 -screen 0 1400x1050x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    await test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -1 "$work/display")
    openbox --sm-disable >"$work/desktop.log" 2>&1 &
    pids+=($!)
    await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
    export GDK_BACKEND=x11
    # The pointer off the window, where it shows no tooltip in the screenshots.
    xdotool mousemove 0 0
    screenshot="import -window root"
    ;;
  *) fail "unknown desktop $mode" ;;
esac
mkdir -p "$work/shots" "${shots:-$work/shots}"
theme=light
case ${GTK_THEME:-} in *:dark) theme=dark ;; esac
prefix=${shots:-$work/shots}/$mode-$theme-

# A bad line anywhere in the program's output, or the desktop's.
bad_lines() { grep -E '\*\*\* BUG \*\*\*|Gtk-CRITICAL|Gtk-WARNING' "$@" | grep -v 'gdk_seat_get_keyboard'; }

RVX51_SCREENSHOT=$screenshot RVX51_SCREENSHOT_PREFIX=$prefix "$program" >"$work/test.log" 2>&1
status=$?
cat "$work/test.log"
[ $status -eq 0 ] || fail "the window test failed under $mode"
bad_lines "$work/test.log" "$work/desktop.log" && fail "GTK or pixman complained under $mode"

# The utility itself: its name and icon as the desktop sees them, and start-up without focus
# (it says "ready" at the end of start-up and exits).
board=$work/DESK02.xml
if [ "$mode" != openbox ]; then
  WAYLAND_DEBUG=client RVX51_REPORT_READY=1 timeout 60 "$build/rvx51-config" --simulate="$board" \
    >"$work/app.log" 2>"$work/app.err"
  grep -q '^ready ' "$work/app.log" || { cat "$work/app.err"; fail "rvx51-config never started without focus"; }
  grep -q 'set_app_id("org.rvx51.config")' "$work/app.err" || fail "app id is not org.rvx51.config"
  bad_lines "$work/app.err" && fail "GTK complained about rvx51-config"
else
  "$build/rvx51-config" --simulate="$board" >"$work/app.log" 2>&1 &
  app=$!
  pids+=($app)
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name 'RVX51 Configuration Utility' | head -1)
  [ -n "$window" ] || fail "rvx51-config showed no window"
  xprop -id "$window" WM_CLASS | grep -q '= "org.rvx51.config", "org.rvx51.config"$' ||
    fail "WM_CLASS is $(xprop -id "$window" WM_CLASS)"
  xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "window has no 16x16 icon"
  xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || fail "window has no 128x128 icon"
  await grep -q . "$board" || fail "the simulated board was not created"
  kill "$app"
  wait "$app" 2>/dev/null
  bad_lines "$work/app.log" "$work/desktop.log" && fail "GTK or openbox complained about rvx51-config"
fi
echo "desktop $mode checked"
