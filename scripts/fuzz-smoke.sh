#!/bin/sh
# Builds the fuzz preset, replays every kept finding in fuzz/regressions/,
# then runs each fuzz target for a short while (60 s by default) on a copy
# of its seed corpus. Exits non-zero on any crash, hang, leak or sanitizer
# report; the inputs that caused one are kept in <build>/fuzz-findings/.
#   KELP_FUZZ_BUILD    build folder (default build/fuzz)
#   KELP_FUZZ_SECONDS  seconds per target (default 60)
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
build=${KELP_FUZZ_BUILD:-build/fuzz}
seconds=${KELP_FUZZ_SECONDS:-60}
cmake --preset fuzz -B "$build"
cmake --build "$build" --target fuzz_decompile fuzz_compile

findings="$build/fuzz-findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in fuzz_decompile fuzz_compile; do
    program="$build/fuzz/$target"
    echo "== $target: regression cases"
    mkdir -p "fuzz/regressions/$target"
    if ! find "fuzz/regressions/$target" -type f ! -name 'README*' -exec "$program" -timeout=10 -rss_limit_mb=2048 {} + \
        >"$work/$target-regressions.log" 2>&1; then
        tail -n 40 "$work/$target-regressions.log"
        echo "$target: a regression case fails again" >&2
        status=1
    fi
    echo "== $target: ${seconds} s on the seed corpus"
    mkdir -p "$work/$target"
    cp "fuzz/corpus/${target#fuzz_}/"* "$work/$target/"
    if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -dict=fuzz/scene.dict -artifact_prefix="$findings/$target-" -print_final_stats=1 \
        "$work/$target" >"$work/$target.log" 2>&1; then
        tail -n 60 "$work/$target.log"
        echo "$target: finding kept in $findings" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
    fi
done
exit $status
