#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [NAME...]: builds the fuzz harnesses (build/fuzz, clang 16 with the
# fuzzer, address and undefined-behaviour sanitizers) and runs each for SECONDS (default 60).
# The corpora grow under build/fuzz/corpus; a crash leaves its input under build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(prefab flags store)

command -v clang++-16 >/dev/null || { echo "fuzz: clang++-16 is missing (run scripts/setup.sh)" >&2; exit 1; }
if [ ! -f build/fuzz/build.ninja ]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build --preset fuzz -j "$(nproc)"

python3 fuzz/make_seeds.py . build/fuzz/seeds
status=0
for name in "${names[@]}"; do
  corpus=build/fuzz/corpus/$name crashes=build/fuzz/crashes/$name
  mkdir -p "$corpus" "$crashes"
  log=build/fuzz/$name.log
  # Leaks are found by the tests; here they would only stop a long run at its first report.
  if ASAN_OPTIONS=detect_leaks=0 build/fuzz/fuzz/fuzz_$name "$corpus" build/fuzz/seeds/$name \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
       -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $name ran clean for ${seconds} s: ${runs:-?} inputs"
  else
    echo "fuzz: $name failed; see $log and $crashes" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit $status
