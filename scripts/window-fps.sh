#!/usr/bin/env bash
# scripts/window-fps.sh [RUNS] [BINARY...]: the windowed frame rate at 1280 x 720 under Xvfb, pinned
# to two cores, as the software rasteriser gives it. Each run prints frames a second (wall clock) and
# the process's CPU milliseconds a frame, which moves less than the wall clock on a busy machine.
# Give two binaries (an older build copied aside, and this one) to measure them turn about.
# VT_EXTRA adds flags to every run, e.g. VT_EXTRA="--fixed-frame --autoplay" for the same frames each time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
shift || true
bins=("$@")
[ ${#bins[@]} -eq 0 ] && bins=(build/release/app/voltrush)
frames=${VT_FRAMES:-play+900}
for ((i = 1; i <= runs; ++i)); do
  for bin in "${bins[@]}"; do
    dir=$(mktemp -d)
    out=$(xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "cpu %U %S" taskset -c 0,1 "$bin" \
      --data-dir "$dir" --window 1280x720 --play --tutorial no --seed 5 --date 2026-12-24T10:00:00 \
      --frames "$frames" ${VT_EXTRA:-} 2>&1 || true)
    rm -rf "$dir"
    line=$(grep -E '^voltrush: [0-9]+ frames' <<<"$out" || true)
    if [ -z "$line" ]; then
      echo "$bin: no frame-rate line" >&2
      continue
    fi
    n=$(grep -oP '[0-9]+(?= frames)' <<<"$line")
    cpu=$(grep -E '^cpu ' <<<"$out" | awk -v n="$n" '{printf "%.1f", ($2 + $3) * 1000 / n}')
    echo "run $i  $bin: ${line#voltrush: }, ${cpu} ms CPU a frame"
  done
done
