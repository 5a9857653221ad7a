#!/usr/bin/env bash
# Set up, build and run the whole test suite. Non-zero exit on any failure.
# VT_PRESET=asan ./test.sh runs the same suite under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
preset=${VT_PRESET:-release}
scripts/build.sh "$preset"
ctest --preset "$preset" "$@"
