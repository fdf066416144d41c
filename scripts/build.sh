#!/usr/bin/env bash
# Sets up the machine, then configures and builds the optimised tree in build/ (the preset named
# by HUELOUPE_PRESET, default dev; continuous integration uses ci, which adds -Werror).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
preset="${HUELOUPE_PRESET:-dev}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
