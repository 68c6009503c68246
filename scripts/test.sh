#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
log=build/asan/ctest.log
set +e
ctest --preset asan -j "$jobs" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
# CTest lists skipped tests after its summary; repeat the summary as the last line.
grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true
exit "$status"
