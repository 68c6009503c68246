#!/usr/bin/env bash
# Fuzzes every target in fuzz/ for MINUTES minutes (default 5), several at once, with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer (the fuzz preset,
# clang), and prints one line per target: executions, crashes and where they are.
#
#   scripts/fuzz.sh [MINUTES]       JOBS=N runs at most N targets at a time (default: all)
#
# Each target grows its own corpus in build/fuzz/corpus/<target>, seeded from
# fuzz/corpus/<target>; inputs that crash, leak, hang or run out of memory are kept in
# build/fuzz/crashes/<target>/ (replay one with build/fuzz/fuzz/<target> FILE). A target
# that crashes is started again for the time that is left, so that one fault does not
# hide the next. The exit status is 1 when any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-5}
if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
    echo "usage: scripts/fuzz.sh [MINUTES]" >&2
    exit 2
fi
scripts/deps.sh
build_jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$build_jobs" >/dev/null

targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
parallel=${JOBS:-${#targets[@]}}
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
out=build/fuzz/runs
rm -rf "$out"
mkdir -p "$out"

# Longest input per target: a played level is slow per input, so its files stay short.
max_len() {
    case "$1" in
        level_screen_fuzz) echo 2048 ;;
        key_store_fuzz) echo 16384 ;;
        *) echo 8192 ;;
    esac
}

fuzz_one() {
    local t=$1
    local corpus=build/fuzz/corpus/$t crashes=build/fuzz/crashes/$t log=$out/$t.log
    mkdir -p "$corpus" "$crashes"
    if [ -d "fuzz/corpus/$t" ]; then cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true; fi
    local end=$(( $(date +%s) + seconds )) runs=0 execs=0
    : >"$log"
    while :; do
        local left=$(( end - $(date +%s) ))
        [ "$left" -gt 0 ] || break
        runs=$((runs + 1))
        # libFuzzer ends with status 0 when the time is up, otherwise on a fault.
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            build/fuzz/fuzz/"$t" "$corpus" -max_total_time="$left" -max_len="$(max_len "$t")" \
            -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -close_fd_mask=1 \
            -artifact_prefix="$crashes"/ >>"$log" 2>&1 && break || true
        [ "$runs" -lt 1000 ] || break
    done
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{ s += $2 } END { print s + 0 }')
    local found
    found=$(find "$crashes" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) -newer "$log.start" 2>/dev/null | wc -l)
    local size
    size=$(find "$corpus" -type f | wc -l)
    printf '%-22s %12d executions  %3d crashes  (corpus %d files)%s\n' "$t" "$execs" "$found" "$size" \
        "$([ "$found" -gt 0 ] && echo "  -> $crashes" || true)" >"$out/$t.line"
}

for t in "${targets[@]}"; do touch "$out/$t.log.start"; done
running=0
for t in "${targets[@]}"; do
    fuzz_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
for t in "${targets[@]}"; do
    cat "$out/$t.line"
    grep -q ' 0 crashes' "$out/$t.line" || status=1
done
exit "$status"
