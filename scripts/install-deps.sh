#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing, and with --test those
# the tests need too (clang for the fuzz targets, Node.js) and the npm packages of the test peers
# (tests/package.json).
set -euo pipefail
cd "$(dirname "$0")/.."

PKGS=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libssl-dev libboost-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core cmake pkg-config ninja-build g++ clang-format python3
  librsvg2-bin)

# The test command also builds the fuzz targets: clang and its runtime libraries (libFuzzer, the
# sanitizers).
if [ "${1:-}" = "--test" ]; then
  PKGS+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v node >/dev/null 2>&1 && [ "${1:-}" = "--test" ]; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--test" ] && [ -f tests/package.json ]; then
  if [ ! -d tests/node_modules/socket.io ]; then
    (cd tests && npm install --no-audit --no-fund --no-package-lock --loglevel=error)
  fi
fi
