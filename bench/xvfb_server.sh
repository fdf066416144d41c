# Sourced by the bench scripts that need their own X server.
#
# start_xvfb WIDTHxHEIGHT: starts Xvfb (-noreset, no TCP) on the first free display from :90
# upward and waits until it accepts clients. Sets xvfb_display (":N") and xvfb_pid; uses
# $workdir for its ready file and log. Returns 1 (with the server's last log lines on stderr)
# when no server came up. The caller stops the server (kill "$xvfb_pid").
start_xvfb() {
  local size=$1 n
  for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] && continue
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    : >"$workdir/ready"
    Xvfb ":$n" -screen 0 "${size}x24" -noreset -nolisten tcp -displayfd 3 \
      3>"$workdir/ready" >"$workdir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 150); do
      if [ -s "$workdir/ready" ]; then xvfb_display=":$n"; return 0; fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "Xvfb did not start: $(tail -3 "$workdir/xvfb.log")" >&2
  return 1
}
