#!/usr/bin/env bash
# Set up, build and run the whole test suite. Non-zero exit on any failure.
# VT_PRESET=asan ./test.sh runs the same suite under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
preset=${VT_PRESET:-release}
scripts/build.sh "$preset"
# Window tests need a display: without one, the suite runs inside a virtual X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset" "$@"
fi
ctest --preset "$preset" "$@"
