#!/bin/sh
# The bot over a range of levels and seeds: one result line per run, then the win rate.
#   tests/bot/run_levels.sh [HEXBREW] [FIRST LAST] [SEEDS...]
# defaults: build/asan/desktop/hexbrew, levels 1 to 20, seeds 1 2 3 4 5.
set -u
bin=${1:-build/asan/desktop/hexbrew}
first=${2:-1}
last=${3:-20}
[ $# -ge 3 ] && shift 3 || set --
seeds=${*:-1 2 3 4 5}
jobs=${JOBS:-6}
out=$(mktemp)
for level in $(seq "$first" "$last"); do
    for seed in $seeds; do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 sh -c '
    line=$("$0" --headless --level "$1" --seed "$2" --bot 2>/dev/null | grep "^level ")
    echo "${line:-level $1 failed} seed $2"' "$bin" >"$out"
sort -k2,2n -k11,11n "$out"
total=$(wc -l <"$out")
won=$(grep -c " won " "$out")
echo "won $won of $total runs"
rm -f "$out"
[ "$total" -gt 0 ]
