#!/usr/bin/env bash
# Builds and runs every test twice: the debug build, then the sanitizer build.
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
