#!/bin/sh
# Measures the time and peak memory Kelpdump and Kelppack take on the
# hostile inputs at full size (an optimised build without sanitizers), one
# line per input: exit status, seconds, peak resident KiB, output bytes.
# Usage: sh tests/hostile/measure-hostile.sh [build folder]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/measure}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELP_TESTS=ON -DKELP_BENCH=OFF >/dev/null
cmake --build "$build" --target Kelpdump Kelppack write_hostile_inputs >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/hostile/write_hostile_inputs" "$work/in"
mkdir -p "$work/out"
printf '%-40s %6s %9s %12s %14s\n' input status seconds "peak KiB" "output bytes"
measure() {  # program input output
    set +e
    /usr/bin/time -f '%e %M' -o "$work/time" "$1" -i "$2" -o "$3" >/dev/null 2>"$work/stderr"
    status=$?
    set -e
    # The last line holds the figures (a line about the exit status may come first).
    seconds=$(tail -n 1 "$work/time" | cut -d ' ' -f 1)
    kib=$(tail -n 1 "$work/time" | cut -d ' ' -f 2)
    size=0
    [ -f "$3" ] && size=$(stat -c %s "$3")
    printf '%-40s %6s %9s %12s %14s\n' "$(basename "$2")" "$status" "$seconds" "$kib" "$size"
    rm -f "$3"
}
for scene in "$work"/in/scenes/*.cs; do
    measure "$build/decompiler/Kelpdump" "$scene" "$work/out/$(basename "$scene" .cs).xml"
done
for document in "$work"/in/documents/*.xml; do
    measure "$build/compiler/Kelppack" "$document" "$work/out/$(basename "$document" .xml).cs"
done
