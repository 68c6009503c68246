#!/usr/bin/env bash
# Plays every level of the pack with the bot, for seeds 1 to N (default 2), in the
# sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer), several runs at once,
# and sums up: runs, won, lost, unfinished and sanitizer reports.
#
#   scripts/soak.sh [N]      JOBS=J runs J levels at a time (default: every core)
#                            LEVELS="A B" plays levels A to B only (default: 1 300)
#
# Each run's output is kept in build/asan/soak/level-L-seed-S.log. The exit status is 1
# when a run was unfinished, failed or a sanitizer reported anything.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-2}
if ! [[ "$seeds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/soak.sh [N]" >&2
    exit 2
fi
read -r first last <<<"${LEVELS:-1 300}"
scripts/deps.sh
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target hexbrew >/dev/null

out=build/asan/soak
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export HEXBREW_SOAK_OUT=$out

# One run: the bot plays level $1 with seed $2 on a save of its own; prints
# "L S status line" (status: won, lost, unfinished, failed, sanitizer).
play() {
    local level=$1 seed=$2 log=$HEXBREW_SOAK_OUT/level-$1-seed-$2.log
    local save=$HEXBREW_SOAK_OUT/save-$1-$2.db
    local code=0
    build/asan/desktop/hexbrew --headless --bot --level "$level" --seed "$seed" --save "$save" \
        >"$log" 2>&1 || code=$?
    rm -f "$save" "$save"-wal "$save"-shm
    local status
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined|Leak)' "$log"; then
        status=sanitizer
    elif grep -qE "^level $level won " "$log"; then
        status=won
    elif grep -qE "^level $level lost " "$log"; then
        status=lost
    elif grep -qE "^level $level unfinished " "$log"; then
        status=unfinished
    else
        status=failed
    fi
    echo "$level $seed $status exit=$code"
}
export -f play

for level in $(seq "$first" "$last"); do
    for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"' >"$out/results.txt"

sort -n -k1,1 -k2,2 -o "$out/results.txt" "$out/results.txt"
count() { grep -c " $1 " "$out/results.txt" || true; }
runs=$(wc -l <"$out/results.txt")
won=$(count won)
lost=$(count lost)
unfinished=$(count unfinished)
failed=$(count failed)
reports=$(count sanitizer)
levels=$((last - first + 1))
echo "soak: $runs runs ($levels levels x $seeds seeds): $won won, $lost lost, $unfinished unfinished," \
     "$failed failed, $reports sanitizer reports"
if [ $((unfinished + failed + reports)) -gt 0 ]; then
    grep -E ' (unfinished|failed|sanitizer) ' "$out/results.txt" | while read -r level seed status code; do
        echo "  level $level seed $seed: $status ($code), see $out/level-$level-seed-$seed.log"
    done
    exit 1
fi
