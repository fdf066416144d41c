#!/usr/bin/env bash
# Sets up, builds and starts hueLOUPE on the current X display. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/app/hueloupe "$@"
