#!/usr/bin/env bash
# Sets up the machine, then configures and builds the optimised tree in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
