#!/usr/bin/env bash
# Builds the art and the level content from the generator scripts in art/: SVG sources into
# art/svg/, PNGs (rendered by rsvg-convert at 2x) and level documents into assets/. Only changed
# sources are rendered. `--check` fails when the committed files differ from what the scripts make.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 art/build.py "$@"
