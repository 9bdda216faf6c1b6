#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, the `fuzz` preset: ASan + UBSan) and runs each one for a
# while on a corpus seeded from the repository's fixtures and fuzz/seeds/.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [TARGET...]
#
# --seconds: run time per target (default 20; the test command's short run). A long run:
#   scripts/fuzz.sh --seconds 600 --jobs 4
# --jobs: targets run at once (default 1). TARGET: names without the fuzz_ prefix (default: all).
# The corpus grows in build/fuzz/corpus/TARGET; a finding is written to build/fuzz/findings/ and makes
# the script fail. Each target prints its executions; the last line counts the targets that passed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
all=(socketio_packet content scene_document settings sdk_config progress_selection scrambled_record remote_values)
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}"

work=build/fuzz
mkdir -p "$work/findings" "$work/logs"

# Seed files of a target (repository paths).
seeds_of() {
  case "$1" in
    content) find tests/fixtures/content tests/fixtures/level/Data -name '*.json' 2>/dev/null ;;
    scene_document) find assets tests/fixtures -name '*.json' -not -path '*/Data/*' -not -path '*/content/*' ;;
    settings) find tests/scenarios -name '*.settings.json' ;;
    sdk_config) find assets/TarvikSdk -type f ;;
  esac
  find "fuzz/seeds/$1" -type f 2>/dev/null || true
}

run_one() {
  local t="$1" seeds="$work/seeds/$1" corpus="$work/corpus/$1" log="$work/logs/$1.log"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  local n=0
  while IFS= read -r f; do
    n=$((n + 1))
    cp "$f" "$seeds/$n-$(basename "$f")"
  done < <(seeds_of "$t")
  local status=0
  # Each input must finish within 10 s (a hang is a finding) and in 2 GB of memory.
  "$work/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/findings/$t-" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$t: $runs runs in ${seconds} s, no finding"
  else
    echo "fuzz_$t: FINDING after $runs runs (exit $status); see $log"
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error' "$log" | head -5 || true
    return 1
  fi
}

passed=0
failed=0
pids=()
names=()
wait_one() {
  if wait "${pids[0]}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
}
for t in "${targets[@]}"; do
  [ -x "$work/fuzz/fuzz_$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  while [ ${#pids[@]} -ge "$jobs" ]; do wait_one; done
done
while [ ${#pids[@]} -gt 0 ]; do wait_one; done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
