#!/usr/bin/env bash
# Builds and runs every test twice: the debug build, then the sanitizer build; then builds the fuzz
# targets (clang) and runs each for a short time (FUZZ_SECONDS, default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
bash scripts/check-format.sh
bash scripts/render-art.sh --check
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
jobs=$(nproc)
for preset in dev asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz =="
  bash scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-20}" --jobs "$jobs"
else
  echo "== fuzz: skipped, no clang++ =="
fi
