#!/usr/bin/env bash
# The frame and pass targets as ratios to one memcpy of the 1080p screen, measured in one run of
# each benchmark (the median of several repetitions, each the mean of many iterations):
#   plot_bench  BM_PlotFrame (a 1,920-column plot frame, the screen still)  / BM_MemcpyScreen
#               BM_PlotFrameChangingScreen/0 (every column changes every frame)
#               BM_PlotFrameChangingScreen/1 (a tenth of the line changes every frame)
#               BM_PlotFrameChangingScreen/2 (a solid grey screen changing its level, as in
#               bench/run_idle_cost.sh's scenario d)
#   pass_bench  BM_Pass51PointsZoom1/0 and /1 (51 points, zoom 1) / BM_MemcpyScreen
#
#   bench/run_frame_ratios.sh [--build DIR] [--repetitions N]
#
# Prints the machine's load before each run: on a busy machine the ratios are noisy.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
repetitions=5
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=${2:?}; shift 2 ;;
    --repetitions) repetitions=${2:?}; shift 2 ;;
    *) echo "run_frame_ratios: unknown argument $1" >&2; exit 2 ;;
  esac
done
command -v jq >/dev/null || { echo "run_frame_ratios: jq is not installed (see scripts/setup.sh)" >&2; exit 1; }

# Median real time in microseconds of each benchmark of one run, as "name value" lines.
medians() {
  "$build/bench/$1" --benchmark_filter="$2" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
    jq -r '.benchmarks[] | select(.aggregate_name == "median") | "\(.run_name) \(.real_time)"'
}

report() {  # bench, filter, frame names...
  local bench=$1 filter=$2 out memcpy name value
  shift 2
  echo "$bench (load: $(cut -d' ' -f1-3 /proc/loadavg)):"
  out=$(medians "$bench" "$filter")
  memcpy=$(awk '$1 == "BM_MemcpyScreen" {print $2}' <<<"$out")
  for name in "$@"; do
    value=$(awk -v n="$name" '$1 == n {print $2}' <<<"$out")
    printf '  %-30s %8.0f us = %5.2f x memcpy %.0f us (target <= 1.5)\n' "$name" "$value" \
      "$(echo "$value / $memcpy" | bc -l)" "$memcpy"
  done
}

report plot_bench 'BM_PlotFrame|BM_MemcpyScreen' BM_PlotFrame BM_PlotFrameChangingScreen/0 \
  BM_PlotFrameChangingScreen/1 BM_PlotFrameChangingScreen/2
report pass_bench 'BM_Pass51PointsZoom1|BM_MemcpyScreen' BM_Pass51PointsZoom1/0 BM_Pass51PointsZoom1/1
