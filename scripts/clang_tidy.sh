#!/usr/bin/env bash
# clang-tidy 14 (the checks .clang-tidy chooses) over the product code: the .cpp files of core/,
# platform/, ui/ and app/ and the headers of those folders they include, compiled as the build
# in the given folder compiles them (default build/, whose compile_commands.json the ci preset
# writes); two files at a time. Any finding fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$(realpath "${1:-$root/build}")
files="^$root/(core/|platform/|app/|ui/).*\.cpp$"
run-clang-tidy-14 -p "$build" -j 2 -quiet -clang-tidy-binary clang-tidy-14 \
  -header-filter="^$root/(core|platform|ui|app)/" -extra-arg=-Wno-everything "$files"
