#!/usr/bin/env bash
# The whole program under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (the
# asan preset's build, cmake --build --preset asan): a headless snapshot run of docs/chart.png,
# then a few seconds measuring a private Xvfb until its main window is closed as a window
# manager closes it. Any report, or an exit other than 0, fails. The system libraries' own
# allocations still held at exit are not the program's: scripts/lsan.supp names them
# (HUELOUPE_LSAN_SUPPRESSIONS= runs without it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${HUELOUPE_ASAN_BUILD_DIR:-$root/build-asan}
suppressions=${HUELOUPE_LSAN_SUPPRESSIONS-$root/scripts/lsan.supp}
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=${suppressions:+suppressions=$suppressions:}print_suppressions=0

work=$(mktemp -d /tmp/hueloupe-sanitized-XXXXXX)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work

echo "sanitized run: headless snapshot"
env -u DISPLAY -u WAYLAND_DISPLAY "$build/app/hueloupe" --screen-image "$root/docs/chart.png" \
  --snapshot "$work/snapshot" --passes 3

echo "sanitized run: on Xvfb"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
HUELOUPE_SCREEN_SOURCE=x11 "$build/app/hueloupe" >"$work/program.log" 2>&1 &
program=$!
# The window up, then a few seconds of ticks (the splash, then multi-patch mode) before it
# is closed.
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^hueLOUPE' >/dev/null 2>&1 && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
sleep 4
# The first close request folds the window to a bar, the next one ends the program.
for _ in $(seq 40); do
  kill -0 "$program" 2>/dev/null || break
  "$build/tests/hueloupe_close_window" hueLOUPE || true
  sleep 0.5
done
status=0
wait "$program" || status=$?
cat "$work/program.log"
if [ "$status" -ne 0 ]; then
  echo "sanitized run: the program on Xvfb exited with $status" >&2
  exit 1
fi
echo "sanitized run: clean"
