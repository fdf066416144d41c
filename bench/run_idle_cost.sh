#!/usr/bin/env bash
# Measures what the running program costs while it just measures, beside the distribution's live
# screen magnifiers in the same run: CPU share of one core of the program and of the X server,
# and resident memory, each on its own Xvfb server at 1920x1080 and at 3840x2160.
#
#   bench/run_idle_cost.sh [--seconds N] [--sizes 1920x1080,3840x2160] [--build DIR]
#                          [--shots DIR] [--scenarios LIST] [--no-peers]
#
#   --seconds N      length of each measuring window (default 30)
#   --sizes LIST     comma-separated screen sizes (default 1920x1080,3840x2160)
#   --build DIR      build directory holding app/hueloupe and tests/hueloupe_paint_root
#                    (default ./build, the dev preset; build targets hueloupe and
#                    hueloupe_paint_root first)
#   --shots DIR      keep a screenshot and the state file of every set-up in DIR
#   --scenarios LIST comma-separated subset of the scenarios below (default: all, in the order
#                    below, so the program and the peers alternate)
#   --no-peers       leave out the peers (magnus, kmag)
#
# For every screen size the script starts its own Xvfb (-noreset) on a free display, paints a
# colour gradient on the root window, and for each scenario starts a fresh program with
# --dump-state, waits for multi-patch mode (the splash leaves after 3 s) and sets up:
#   a  still: no points, the pointer parked on the root window, nothing changing;
#   a-magnus, a-kmag  the peers (Debian's magnus and kmag, installed with apt-get when missing),
#      started with their defaults (they follow the pointer), the pointer parked likewise;
#   m  moving: like a, with the pointer moving all the time (one xdotool process puts it on
#      the next of ten points around a circle every 50 ms: the same circle at every screen
#      size, centre 440,800 and radius 250, on the root window clear of every measured
#      window; the script checks that it is clear of the window being measured);
#   m-magnus, m-kmag  the peers with the same pointer movement;
#   m-floor  with the same pointer movement, build/bench/toolkit_floor: the least a Qt widget
#      program does to follow the pointer ten times a second (a pointer and keyboard round
#      trip, one 285x281 view filled and repainted, a five-line readout), with no capture and
#      no colour maths: where the toolkit's own cost at the program's rate lies beside the peers;
#   b  multi-patch mode with 51 points placed with the real pointer and the physical Q key
#      (held until the state file shows the point: the program polls the key ten times a
#      second), the main window moved fully onto the screen; nothing changing;
#   c  line mode (real double click on the sample bar view), two points at opposite corners
#      (a full-screen diagonal), the window widened to the line by a middle click on the plot
#      (at most 1920 pixels), moved to the left screen edge, and the noise panel shown (double
#      click on the x coordinates label); nothing changing;
#   d  as c, on a changing screen: xsetroot paints the root window another solid grey five
#      times a second (the X server's share then includes that painting);
#   d-paint  that painting alone, without the program: what of d's X server share is the
#      painting's own.
# Each set-up is checked through the state file and a screenshot, then left alone for 2 s and
# measured for N seconds, with the state file held (STATE.hold exists, so the program neither
# makes nor writes it: the figures are those of the program as used, without the file):
#   program CPU % = delta(time on a CPU, in ns, summed over /proc/PID/task/*/schedstat) /
#                   (1e9 * wall s): counted to the nanosecond, where utime + stime of
#                   /proc/PID/stat counts in 10 ms steps (0.05 % of a core over 20 s)
#   Xvfb CPU %    = the same for the X server (the captures are copied there)
#   sum           = program + Xvfb, the figure the targets are about
#   peak RSS      = VmHWM of /proc/PID/status at the end of the window (VmRSS also shown)
#   busy cores    = the whole machine's busy CPU time over the window (from /proc/stat), in
#                   cores: well above prog + Xvfb means other work ran and the figures are
#                   less trustworthy
# After the table, per size: the program's sums against the cheaper peer's for the still and the
# moving pointer, line mode on a changing screen (d) against the moving pointer (m), the line
# across the program's own window (c), and the 3840x2160 sums over the 1920x1080 ones. The program's start-up time
# (launch until its main window is mapped, and until its first state file) is printed as well.
#
# Exit status: 0 when the measurements ran (whatever the results), 1 with a message when a
# set-up failed. Needs xvfb, xdotool, x11-utils, x11-xserver-utils, imagemagick, jq and bc
# (scripts/setup.sh installs them all); the peers come from apt-get (root or sudo).
# Not part of ctest; it takes about 6 minutes per size with the default 30 s.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
sizes=1920x1080,3840x2160
build=build
shots=""
settle=2
scenarios=a,a-magnus,a-kmag,m,m-magnus,m-kmag,m-floor,b,c,d,d-paint
peers=1

usage() {
  sed -n '7,8p' "$0" | sed 's/^# *//' >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=${2:?}; shift 2 ;;
    --sizes) sizes=${2:?}; shift 2 ;;
    --build) build=${2:?}; shift 2 ;;
    --shots) shots=${2:?}; shift 2 ;;
    --scenarios) scenarios=${2:?}; shift 2 ;;
    --no-peers) peers=""; shift ;;
    -h | --help) usage ;;
    *) echo "run_idle_cost: unknown argument $1" >&2; usage ;;
  esac
done
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "run_idle_cost: --seconds needs a positive whole number" >&2; exit 2; }

app=$build/app/hueloupe
paint=$build/tests/hueloupe_paint_root
floor=$build/bench/toolkit_floor
for tool in Xvfb xdotool xsetroot import convert jq bc; do
  command -v "$tool" >/dev/null || { echo "run_idle_cost: $tool is not installed (see scripts/setup.sh)" >&2; exit 1; }
done
[ -x "$app" ] || { echo "run_idle_cost: $app not found; build the hueloupe target first" >&2; exit 1; }
[ -x "$paint" ] || { echo "run_idle_cost: $paint not found; build the hueloupe_paint_root target first" >&2; exit 1; }
app=$(realpath "$app")
paint=$(realpath "$paint")
[ -x "$floor" ] && floor=$(realpath "$floor")

workdir=$(mktemp -d /tmp/hueloupe-idle-cost-XXXXXX)
[ -n "$shots" ] && mkdir -p "$shots"
state=$workdir/state.json
xvfb_pid=""
app_pid=""
mover_pid=""
painter_pid=""
peer_note=""
key_held=""
export XDG_RUNTIME_DIR=$workdir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

stop_app() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
  fi
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

stop_helper() {
  local pid=$1
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}

cleanup() {
  if [ -n "$key_held" ] && [ -n "$xvfb_pid" ]; then xdotool keyup "$key_held" 2>/dev/null || true; fi
  stop_helper "$mover_pid"; mover_pid=""
  stop_helper "$painter_pid"; painter_pid=""
  stop_app
  stop_xvfb
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "run_idle_cost: set-up failed: $*" >&2
  if [ -s "$state" ]; then
    echo "run_idle_cost: last state: $(jq -c '{mode, splash, pointCount, pointer, main, points}' "$state" 2>/dev/null)" >&2
  fi
  if [ -s "$workdir/app.log" ]; then
    echo "run_idle_cost: program output:" >&2
    tail -5 "$workdir/app.log" >&2
  fi
  exit 1
}

now() { date +%s.%N; }

# --- X server ------------------------------------------------------------------------------

source bench/xvfb_server.sh

# A colour gradient over the whole screen, red / yellow on top, blue / green below.
paint_screen() {
  local w=$1 h=$2 picture=$workdir/picture-${1}x${2}.png
  if [ ! -s "$picture" ]; then
    convert -size "${w}x${h}" xc: -sparse-color Bilinear \
      "0,0 red $((w - 1)),0 yellow 0,$((h - 1)) blue $((w - 1)),$((h - 1)) lime" \
      "$picture" || fail "cannot draw the picture"
  fi
  "$paint" "$picture" || fail "cannot paint the root window"
}

# --- the program and its state file --------------------------------------------------------

# Prints a jq query of the current state file; nothing while there is none.
query() {
  jq -r "$1" "$state" 2>/dev/null || true
}

# Polls until the jq condition on the state file is true, at most $2 seconds.
wait_state() {
  local condition=$1 timeout=$2 deadline
  deadline=$(echo "$(now) + $timeout" | bc)
  while :; do
    [ "$(query "$condition")" = true ] && return 0
    [ "$(echo "$(now) > $deadline" | bc)" = 1 ] && return 1
    sleep 0.05
  done
}

# Starts the program; sets app_pid, startup_mapped and startup_tick (seconds after launch).
start_app() {
  rm -f "$state" "$state.hold"
  local t0 t
  t0=$(now)
  HUELOUPE_SCREEN_SOURCE=x11 "$app" --dump-state "$state" >"$workdir/app.log" 2>&1 &
  app_pid=$!
  startup_mapped=""
  startup_tick=""
  for _ in $(seq 1000); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program exited at start"
    t=$(now)
    if [ -z "$startup_tick" ] && [ -s "$state" ]; then startup_tick=$(echo "$t - $t0" | bc); fi
    if [ -z "$startup_mapped" ] && [ -n "$(xdotool search --onlyvisible --name '^hueLOUPE' 2>/dev/null)" ]; then
      startup_mapped=$(echo "$t - $t0" | bc)
    fi
    [ -n "$startup_mapped" ] && [ -n "$startup_tick" ] && break
    sleep 0.01
  done
  [ -n "$startup_mapped" ] || fail "the main window was not mapped within 10 s"
  wait_state '.mode == "multi patch" and (.splash | not)' 20 || fail "no multi-patch mode after the splash"
}

# The main window's X id: the visible hueLOUPE window at the place the state file gives.
main_window_id() {
  local want id geometry
  want=$(query '.main | "\(.left),\(.top) \(.width)x\(.height)"')
  for id in $(xdotool search --onlyvisible --name '^hueLOUPE' 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null |
      awk '/Position:/ {p = $2} /Geometry:/ {g = $2} END {print p " " g}')
    if [ "$geometry" = "$want" ]; then echo "$id"; return 0; fi
  done
  return 1
}

# Moves the real pointer; a move to where it already is is skipped (xdotool would wait for a
# motion event that never comes).
pointer_to() {
  local x=$1 y=$2 where
  where=$(xdotool getmouselocation 2>/dev/null | awk '{print $1 " " $2}')
  [ "$where" = "x:$x y:$y" ] && return 0
  xdotool mousemove "$x" "$y"
}

# Parks the pointer on a spot and waits until a tick has seen it there.
park_pointer() {
  pointer_to "$1" "$2"
  wait_state ".pointer == [$1, $2]" 5 || fail "the program did not see the pointer at $1,$2"
}

# A pick as the user makes it: the pointer rests on the spot until a tick has seen it, then
# the physical Q key is held until the point is stored (the program polls the key every
# 100 ms), then released. Tried three times.
pick() {
  local x=$1 y=$2 count=$3 attempt
  for attempt in 1 2 3; do
    park_pointer "$x" "$y"
    xdotool keydown q; key_held=q
    wait_state ".pointCount == $count and .points[-1] == [$x, $y]" 2 && {
      xdotool keyup q; key_held=""; sleep 0.15; return 0
    }
    xdotool keyup q; key_held=""
    sleep 0.3
    # A pick that landed elsewhere cannot be undone: stop rather than measure a wrong set-up.
    [ "$(query '.pointCount')" = "$count" ] && fail "point $count was stored away from $x,$y"
  done
  fail "point $count at $x,$y was not stored after three tries"
}

# Double click (button 1) at a screen position with the real pointer.
double_click_at() {
  pointer_to "$1" "$2"
  sleep 0.15
  xdotool click --repeat 2 --delay 60 1
}

# Moves the main window so it lies wholly on the screen when it sticks out on the right.
keep_on_screen() {
  local w=$1 left top width id target
  read -r left top width < <(query '.main | "\(.left) \(.top) \(.width)"')
  [ $((left + width)) -le "$w" ] && return 0
  target=$((w - width - 100))
  [ "$target" -lt 0 ] && target=0
  id=$(main_window_id) || fail "the main window is not on the server where the state puts it"
  xdotool windowmove "$id" "$target" "$top"
  wait_state ".main.left <= $((target + 1)) and .main.left >= 0" 5 ||
    fail "the main window did not move to $target,$top"
}

screenshot() {
  import -window root "$workdir/shot.png" || fail "screenshot failed"
  if [ -n "$shots" ]; then
    cp "$workdir/shot.png" "$shots/$1.png"
    cp "$state" "$shots/$1.json"
  fi
}

# Mean brightness (HSB B, 0 to 1) of a rectangle of the last screenshot.
brightness() {
  convert "$workdir/shot.png" -crop "$1" +repage -colorspace HSB -channel B -separate \
    -format '%[fx:mean]' info:
}

# --- scenarios -----------------------------------------------------------------------------

setup_idle() {
  local w=$1 h=$2
  park_pointer $((w / 4)) $((h / 4))
  [ "$(query '.pointCount')" = 0 ] || fail "points present in the idle scenario"
  screenshot "${w}x${h}-a"
}

setup_patches() {
  local w=$1 h=$2 i col row x y
  # 51 spots in a 6 x 9 grid on the left of the screen, clear of the window (at x >= 566
  # once moved) whatever its width.
  for i in $(seq 0 50); do
    col=$((i % 6)); row=$((i / 6))
    x=$((20 + col * 90 + row * 3))
    y=$((20 + row * (h - 40) / 8))
    pick "$x" "$y" $((i + 1))
  done
  keep_on_screen "$w"
  park_pointer $((w / 2)) $((h - 30))
  wait_state '.pointCount == 51 and .mode == "multi patch"' 2 || fail "not 51 points in multi-patch mode"
  screenshot "${w}x${h}-b"
  local left top width height
  read -r left top width height < <(query '.main | "\(.left) \(.top) \(.width) \(.height)"')
  [ "$left" -ge 0 ] && [ $((left + width)) -le "$w" ] || fail "the main window is off the screen"
}

setup_line() {
  local w=$1 h=$2 id left top width height attempt entered="" wide
  id=$(main_window_id) || fail "no visible main window"
  read -r left top < <(query '.main | "\(.left) \(.top)"')
  for attempt in 1 2 3; do
    double_click_at $((left + 150)) $((top + 100))
    if wait_state '.mode == "line"' 3; then entered=1; break; fi
  done
  [ -n "$entered" ] || fail "no line mode after three double clicks on the sample bar view"
  pick 5 5 1
  pick $((w - 6)) $((h - 6)) 2
  # A middle click on the plot makes the window as wide as the line (capped by the program).
  read -r left top < <(query '.main | "\(.left) \(.top)"')
  pointer_to $((left + 150)) $((top + 100))
  sleep 0.3
  xdotool click 2
  wait_state '.main.width > 1000' 3 || fail "the middle click on the plot did not widen the window"
  wide=$(query '.main.width')
  # To the left screen edge (the program snaps it to x = 1) when it sticks out.
  read -r left top width < <(query '.main | "\(.left) \(.top) \(.width)"')
  if [ $((left + width)) -gt "$w" ]; then
    id=$(main_window_id) || fail "the widened main window is not on the server"
    xdotool windowmove "$id" 0 "$top"
    wait_state '.main.left <= 1' 5 || fail "the widened window did not move to the left edge"
  fi
  read -r left top width height < <(query '.main | "\(.left) \(.top) \(.width) \(.height)"')
  # Double click on the x coordinates label (magnifier panel at window x 201, label at 85, 4 within it).
  local panel_top=$((top + height - 84)) rest_x=$((w * 3 / 4)) rest_y=$((h - 40))
  local noise=""
  for attempt in 1 2 3; do
    double_click_at $((left + 201 + 95)) $((panel_top + 11))
    park_pointer "$rest_x" "$rest_y"
    sleep 0.5
    screenshot "${w}x${h}-c"
    # The magnifier (80 x 80 at panel x 0) magnifies the bright picture under the pointer;
    # the noise panel in its place is mostly black.
    local b
    b=$(brightness "70x70+$((left + 206))+$((panel_top + 7))")
    if [ "$(echo "$b < 0.35" | bc)" = 1 ]; then noise=1; break; fi
    echo "  (noise panel not shown yet, brightness $b; trying again)" >&2
  done
  [ -n "$noise" ] || fail "the noise panel did not appear after three double clicks on the x coordinates label"
  wait_state ".mode == \"line\" and .pointCount == 2 and .points == [[5, 5], [$((w - 6)), $((h - 6))]]" 2 ||
    fail "line mode with two points was lost"
  echo "  line mode: window ${width}x${height} at $left,$top (widened to $wide)" >&2
}

# --- peers and what moves ------------------------------------------------------------------

install_peers() {
  local missing=() p sudo=""
  for p in magnus kmag; do command -v "$p" >/dev/null || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "installing the peers: ${missing[*]}" >&2
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 ||
    { echo "run_idle_cost: cannot install ${missing[*]}" >&2; exit 1; }
}

# Starts a peer magnifier with its defaults and waits up to 10 s until it shows a window; sets
# peer_note to "(no window)" when it runs without one (magnus does so on a bare Xvfb without a
# window manager: its figures then are those of its polling only).
start_peer() {
  local name=$1 command=${2:-$1}
  peer_note=""
  "$command" >"$workdir/app.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || fail "$name exited at start"
    [ -n "$(xdotool search --onlyvisible --classname "$name" 2>/dev/null)" ] && return 0
    [ -n "$(xdotool search --onlyvisible --name "(?i)$name" 2>/dev/null)" ] && return 0
    sleep 0.05
  done
  peer_note=" (no window)"
}

# One xdotool process moving the pointer around a circle, until stopped: every 50 ms to the next
# of ten points. The circle is the same at every screen size, so the program reads as much at
# each, and lies on the root window clear of the program's window (880,300 285x365) and the
# peers' (0,0, at most 460x390): over its own window the program would sample its own
# repaints, over a peer's window the peer would receive pointer events.
mover_cx=440
mover_cy=800
mover_r=250
mover_points() {
  local i
  for i in $(seq 0 9); do
    awk -v a="$i" -v cx="$mover_cx" -v cy="$mover_cy" -v r="$mover_r" \
      'BEGIN {t = a * 3.14159265 / 5; printf "%d %d\n", cx + r * cos(t), cy + r * sin(t)}'
  done
}

# Fails when a point of the circle lies on a visible window of the process being measured.
check_mover_clear() {
  local id x y width height px py
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    read -r x y width height < <(xwininfo -id "$id" 2>/dev/null | awk '
      /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
      /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
    [ -n "$height" ] || continue
    while read -r px py; do
      if [ "$px" -ge "$x" ] && [ "$px" -lt $((x + width)) ] && [ "$py" -ge "$y" ] && [ "$py" -lt $((y + height)) ]; then
        fail "the pointer's circle crosses a measured window (${width}x${height} at $x,$y)"
      fi
    done < <(mover_points)
  done
}

start_mover() {
  local w=$1 h=$2 args=() px py
  [ "$w" -gt $((mover_cx + mover_r)) ] && [ "$h" -gt $((mover_cy + mover_r)) ] ||
    fail "the pointer's circle needs a screen of at least $((mover_cx + mover_r + 1))x$((mover_cy + mover_r + 1))"
  check_mover_clear
  while read -r px py; do
    args+=(mousemove "$px" "$py" sleep 0.05)
  done < <(mover_points)
  (while :; do xdotool "${args[@]}" 2>/dev/null || exit 0; done) &
  mover_pid=$!
}

# Paints the root window another solid grey five times a second, until stopped.
start_painter() {
  (while :; do
    for g in 30 60 90 120; do xsetroot -solid "rgb:$g/$g/$g" 2>/dev/null || exit 0; sleep 0.2; done
  done) &
  painter_pid=$!
}

# --- measuring -----------------------------------------------------------------------------

# Nanoseconds the process's threads have run, from the scheduler's own account.
cpu_ns() {
  [ -d "/proc/$1" ] || return 1
  cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f", ns}'
}

# Busy and total jiffies of all CPUs together.
machine_ticks() {
  awk '$1 == "cpu" {print $2 + $3 + $4 + $7 + $8 + $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9}' /proc/stat
}

status_kib() {
  awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"
}

# Measures the running program for $seconds; sets app_cpu, xvfb_cpu, busy_cores, hwm_mib and
# rss_mib.
measure() {
  sleep "$settle"
  local a0=0 x0 t0 a1=0 x1 t1 wall m0 m1
  [ -n "$app_pid" ] && a0=$(cpu_ns "$app_pid")
  x0=$(cpu_ns "$xvfb_pid"); m0=$(machine_ticks); t0=$(now)
  sleep "$seconds"
  if [ -n "$app_pid" ]; then a1=$(cpu_ns "$app_pid") || fail "the program ended while being measured"; fi
  x1=$(cpu_ns "$xvfb_pid"); m1=$(machine_ticks); t1=$(now)
  busy_cores=$(echo "$m0 $m1 $(nproc)" | awk '{printf "%.2f", $5 * ($3 - $1) / ($4 - $2)}')
  wall=$(echo "$t1 - $t0" | bc)
  app_cpu=$(echo "scale=4; 100 * ($a1 - $a0) / (1000000000 * $wall)" | bc)
  xvfb_cpu=$(echo "scale=4; 100 * ($x1 - $x0) / (1000000000 * $wall)" | bc)
  hwm_mib=0
  rss_mib=0
  if [ -n "$app_pid" ]; then
    hwm_mib=$(echo "scale=2; $(status_kib "$app_pid" VmHWM) / 1024" | bc)
    rss_mib=$(echo "scale=2; $(status_kib "$app_pid" VmRSS) / 1024" | bc)
  fi
}

printf '%-10s %-34s %7s %7s %7s %9s %8s %s\n' resolution scenario "prog %" "Xvfb %" "sum %" \
  "peak MiB" "RSS MiB" "busy cores"
declare -A names
names=([a]="a: hueLOUPE, pointer still" [a-magnus]="a: magnus, pointer still"
  [a-kmag]="a: kmag, pointer still" [m]="m: hueLOUPE, pointer moving"
  [m-magnus]="m: magnus, pointer moving" [m-kmag]="m: kmag, pointer moving"
  [m-floor]="m: Qt floor, pointer moving"
  [b]="b: hueLOUPE, 51 points, still" [c]="c: hueLOUPE, line, still"
  [d]="d: hueLOUPE, line, changing screen" [d-paint]="d: the painting alone")
declare -A sums
startup_notes=()

IFS=, read -r -a scenario_list <<<"$scenarios"
[ -n "$peers" ] && install_peers
IFS=, read -r -a size_list <<<"$sizes"
for size in "${size_list[@]}"; do
  [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || fail "bad size '$size' (want WxH)"
  w=${BASH_REMATCH[1]}; h=${BASH_REMATCH[2]}
  echo "== $size" >&2
  start_xvfb "$size" || fail "no X server for $size"
  export DISPLAY=$xvfb_display
  for scenario in "${scenario_list[@]}"; do
    [ -n "${names[$scenario]:-}" ] || fail "unknown scenario '$scenario'"
    peer=""
    case $scenario in *-magnus) peer=magnus ;; *-kmag) peer=kmag ;; *-floor) peer=toolkit_floor ;; esac
    [ -n "$peer" ] && [ -z "$peers" ] && continue
    if [ "$peer" = toolkit_floor ] && [ ! -x "$floor" ]; then
      echo "  no $floor (build the toolkit_floor target): m-floor left out" >&2
      continue
    fi
    # Every run starts from the same picture (d leaves a grey root behind).
    paint_screen "$w" "$h"
    echo "  set-up $scenario on $DISPLAY" >&2
    if [ "$scenario" = d-paint ]; then
      :
    elif [ -n "$peer" ]; then
      if [ "$peer" = toolkit_floor ]; then start_peer "$peer" "$floor"; else start_peer "$peer"; fi
      pointer_to $((w / 4)) $((h / 4))
    else
      start_app
      startup_notes+=("$(printf '%s, run %s: main window mapped %.2f s, first state file %.2f s after launch' \
        "$size" "$scenario" "$startup_mapped" "$startup_tick")")
      case $scenario in
        a | m) setup_idle "$w" "$h" ;;
        b) setup_patches "$w" "$h" ;;
        c | d) setup_line "$w" "$h" ;;
      esac
    fi
    case $scenario in m*) start_mover "$w" "$h" ;; d | d-paint) start_painter ;; esac
    echo "  measuring $scenario for ${seconds} s" >&2
    # The state file is the script's window into the program, not part of its use: held while
    # measuring, so the figures are what the program costs without it.
    [ -z "$peer" ] && [ -n "$app_pid" ] && touch "$state.hold"
    measure
    rm -f "$state.hold"
    stop_helper "$mover_pid"; mover_pid=""
    stop_helper "$painter_pid"; painter_pid=""
    # The set-up must still hold after the window.
    case $scenario in
      a | m) wait_state '.mode == "multi patch" and .pointCount == 0' 2 ;;
      b) wait_state '.mode == "multi patch" and .pointCount == 51' 2 ;;
      c | d) wait_state '.mode == "line" and .pointCount == 2' 2 ;;
      d-paint) true ;;
      *) kill -0 "$app_pid" 2>/dev/null ;;
    esac || fail "scenario $scenario changed while being measured"
    sum=$(echo "$app_cpu + $xvfb_cpu" | bc)
    sums[$size,$scenario]=$sum
    [ -n "$peer" ] || peer_note=""
    printf '%-10s %-34s %7.2f %7.2f %7.2f %9.1f %8.1f %s\n' "$size" "${names[$scenario]}$peer_note" \
      "$app_cpu" "$xvfb_cpu" "$sum" "$hwm_mib" "$rss_mib" "$busy_cores"
    stop_app
  done
  stop_xvfb
done

# The program's sum over the cheaper peer's, and 4K over 1080p.
ratio() { [ -n "${1:-}" ] && [ -n "${2:-}" ] && echo "scale=2; $1 / $2" | bc 2>/dev/null || echo "-"; }
cheaper() {
  local a=${1:-} b=${2:-}
  if [ -z "$a" ]; then echo "$b"; elif [ -z "$b" ]; then echo "$a";
  elif [ "$(echo "$a <= $b" | bc)" = 1 ]; then echo "$a"; else echo "$b"; fi
}
for size in "${size_list[@]}"; do
  for s in a m; do
    peer=$(cheaper "${sums[$size,$s-magnus]:-}" "${sums[$size,$s-kmag]:-}")
    [ -n "${sums[$size,$s]:-}" ] && [ -n "$peer" ] &&
      echo "ratio $size $s: hueLOUPE ${sums[$size,$s]} % / cheaper peer $peer % = $(ratio "${sums[$size,$s]}" "$peer")"
  done
  peer=$(cheaper "${sums[$size,m-magnus]:-}" "${sums[$size,m-kmag]:-}")
  [ -n "${sums[$size,m-floor]:-}" ] && [ -n "$peer" ] &&
    echo "ratio $size m: Qt floor ${sums[$size,m-floor]} % / cheaper peer $peer % = $(ratio "${sums[$size,m-floor]}" "$peer")"
done
# The line-mode targets: on a changing screen within 1.5 times the moving pointer, and still with
# the line across the program's own window (c) below 1 %.
for size in "${size_list[@]}"; do
  [ -n "${sums[$size,d]:-}" ] && [ -n "${sums[$size,m]:-}" ] &&
    echo "ratio $size d/m: line on a changing screen ${sums[$size,d]} % / pointer moving ${sums[$size,m]} % = $(ratio "${sums[$size,d]}" "${sums[$size,m]}") (target <= 1.5)"
  [ -n "${sums[$size,c]:-}" ] && echo "line across its own window $size c: ${sums[$size,c]} % (target < 1)"
  [ -n "${sums[$size,d]:-}" ] && [ -n "${sums[$size,d-paint]:-}" ] &&
    echo "line on a changing screen $size d: ${sums[$size,d]} %, of which the painting alone ${sums[$size,d-paint]} %"
done
for s in "${scenario_list[@]}"; do
  small=${sums[1920x1080,$s]:-}; large=${sums[3840x2160,$s]:-}
  [ -n "$small" ] && [ -n "$large" ] && echo "ratio 3840x2160 / 1920x1080 $s: $(ratio "$large" "$small")"
done
for note in "${startup_notes[@]}"; do echo "start-up: $note"; done
