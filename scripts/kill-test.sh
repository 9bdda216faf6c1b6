#!/usr/bin/env bash
# The preference kill test at length: builds the dev preset and kills the driver ROUNDS times (default
# 1000) while it writes preferences and level progress, then checks that no answered write was lost
# and that the store always opened clean. The test command runs the same test with 50 kills.
#   scripts/kill-test.sh [ROUNDS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target unit_tests makeover
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export MAKEOVER_KILL_ROUNDS="${1:-1000}"
[ -n "${2:-}" ] && export MAKEOVER_KILL_SEED="$2"
exec build/dev/unit_tests --gtest_filter='DriverKill.*'
