#!/usr/bin/env bash
# Runs the capture benchmark against Xvfb at 1920x1080 and at 3840x2160 and prints each
# capture's time as a multiple of one memcpy of the screen buffer.
#
#   bench/run_capture_bench.sh [build-dir | path/to/capture_bench] [extra benchmark flags]
#
# The build directory defaults to ./build (the dev preset); build the target capture_bench first.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-build}
shift || true
if [ -d "$target" ]; then bench="$target/bench/capture_bench"; else bench="$target"; fi
if [ ! -x "$bench" ]; then
  echo "run_capture_bench: $bench not found; build the capture_bench target first" >&2
  exit 1
fi
command -v Xvfb >/dev/null || { echo "run_capture_bench: Xvfb is not installed" >&2; exit 1; }

workdir=$(mktemp -d /tmp/hueloupe-capture-bench-XXXXXX)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$workdir"
}
trap cleanup EXIT

source bench/xvfb_server.sh

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

for size in 1920x1080 3840x2160; do
  start_xvfb "$size" || exit 1
  echo "== $size on $xvfb_display"
  DISPLAY=$xvfb_display HUELOUPE_BENCH_SERVER_PID=$xvfb_pid "$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_min_time=1 --benchmark_format=csv "$@" \
    >"$workdir/result.csv" 2>"$workdir/bench.log" || { cat "$workdir/bench.log" >&2; exit 1; }
  # Medians in milliseconds. Wall: this process's elapsed time. CPU: this process's CPU time
  # plus the X server's (server_ms). Each relative to the memcpy of the screen buffer.
  awk -F, '
    NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); column[h] = i }; next }
    /_median"?,/ {
      name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name)
      unit = $column["time_unit"]; scale = 1
      if (unit == "ns") scale = 1e-6; else if (unit == "us") scale = 1e-3; else if (unit == "s") scale = 1e3
      wall[name] = $column["real_time"] * scale
      server = ("server_ms" in column) ? $column["server_ms"] + 0 : 0
      cpu[name] = $column["cpu_time"] * scale + (server > 0 ? server : 0)
      order[++n] = name
    }
    /error_occurred|true,/ { if ($column["error_occurred"] == "true") print "  " $0 }
    END {
      printf "  %-22s %11s %11s %13s %13s\n", "", "wall ms", "cpu ms", "wall/memcpy", "cpu/memcpy"
      base = "BM_MemcpyScreenBuffer"
      for (i = 1; i <= n; i++) {
        name = order[i]
        if (name == "BM_PointerAndKeys") {
          printf "  %-22s %11.3f %11.3f\n", name, wall[name], cpu[name]
        } else {
          printf "  %-22s %11.3f %11.3f %12.2fx %12.2fx\n", name, wall[name], cpu[name], \
                 wall[name] / wall[base], cpu[name] / cpu[base]
        }
      }
    }' "$workdir/result.csv"
  stop_xvfb
done
