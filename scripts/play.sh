#!/usr/bin/env bash
# Builds the game (release) and opens its window. Extra arguments go to `makeover play`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/render-art.sh
cmake --preset release >/dev/null
cmake --build --preset release --target makeover
exec build/release/makeover play "$@"
