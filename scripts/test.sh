#!/usr/bin/env bash
# Sets up, builds and runs every test: the optimised tree, then the core, platform and window
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer (leak checks on) and the whole
# program there (scripts/check_sanitized_run.sh), and the PipeWire capture's threads under
# ThreadSanitizer. With HUELOUPE_PRESET=ci (as .ci/run sets it) every build treats warnings as
# errors.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
preset="${HUELOUPE_PRESET:-dev}"
ctest --preset "$preset" -j2
if [ "${HUELOUPE_SKIP_SANITIZERS:-0}" != "1" ]; then
  werror=OFF
  if [ "$preset" = "ci" ]; then werror=ON; fi
  cmake --preset asan -DHUELOUPE_WERROR="$werror" >/dev/null
  cmake --build --preset asan
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan -j2 -L "core|platform|ui"
  ./scripts/check_sanitized_run.sh
  # The PipeWire capture's threads under ThreadSanitizer (a private PipeWire daemon, real streams).
  cmake --preset tsan -DHUELOUPE_WERROR="$werror" >/dev/null
  cmake --build --preset tsan
  ctest --preset tsan
fi
