#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it: in a window when a
# display is there, otherwise headless. Extra arguments go to the program (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
exec build/default/desktop/hexbrew "$@"
