#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format (the repository's .clang-format)
# makes of it; `git ls-files '*.h' '*.cpp' | xargs clang-format -i` mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
echo "check_format: every tracked .h and .cpp file is clang-formatted"
