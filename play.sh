#!/usr/bin/env bash
# Set up, build (Release) and start the game; flags pass through to voltrush.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh release >&2
exec build/release/app/voltrush "$@"
