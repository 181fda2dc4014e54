#!/bin/sh
# Benchmark of Kelppack and Kelpdump against the XML library alone.
#
# Builds the release preset, generates large scene documents, then runs, in
# rounds that interleave every document and every step (round 0 warms the
# caches and is not counted):
#   pugixml alone loading doc.xml, plain and with huge pages,
#   Kelppack doc.xml -> doc.cs, Kelpdump doc.cs -> doc.back.xml,
#   pugixml alone loading doc.back.xml, plain and with huge pages,
# and prints minimum and median times, throughputs, peak RSS and the
# targets, which are judged on the minimum: interference only ever slows a
# run down. Last, when valgrind is there, bench/instructions.sh counts the
# instructions both tools and the loads execute on 5 MB documents.
#
# Settings (environment):
#   KELP_BENCH_LAYOUTS  layouts to generate               (default "FIFA2005 FIFA06")
#   KELP_BENCH_SIZES    document sizes in MB, 10^6 bytes  (default "10 100"; the
#                       smallest and largest give the linearity check)
#   KELP_BENCH_ROUNDS   counted rounds, at least 1        (default 5)
#   KELP_BENCH_DIR      work directory                    (default /tmp/kelp-bench)
#   KELP_BENCH_SEED     generator seed                    (default 1)
#   KELP_BENCH_BUILD    0: do not install or build, use what is there
#   KELP_BUILD_DIR      build directory                   (default build/release, the
#                       preset's; another one is configured from the release preset)
#   KELPPACK, KELPDUMP  the tools (default: in the build directory)
#   KELP_BENCH_INSTRUCTIONS  0: do not count instructions
# Relative paths are taken from the repository root.
set -eu
cd "$(dirname "$0")/.."

layouts=${KELP_BENCH_LAYOUTS:-"FIFA2005 FIFA06"}
sizes=${KELP_BENCH_SIZES:-"10 100"}
rounds=${KELP_BENCH_ROUNDS:-5}
workdir=${KELP_BENCH_DIR:-/tmp/kelp-bench}
seed=${KELP_BENCH_SEED:-1}
build=${KELP_BUILD_DIR:-build/release}

if [ "${KELP_BENCH_BUILD:-1}" != 0 ]; then
    sh scripts/install-deps.sh
    if [ "$build" = build/release ]; then
        cmake --preset release >/dev/null
        cmake --build --preset release
    else
        cmake --preset release -B "$build" >/dev/null
        cmake --build "$build"
    fi
fi

kelppack=${KELPPACK:-$build/compiler/Kelppack}
kelpdump=${KELPDUMP:-$build/decompiler/Kelpdump}
generate=$build/bench/bench_generate_document
pugixml_load=$build/bench/bench_pugixml_load
measure=$build/bench/bench_measure
for program in "$generate" "$pugixml_load" "$measure"; do
    [ -x "$program" ] || { echo "run.sh: $program is missing; build the release preset first" >&2; exit 1; }
done

fail() {
    echo "run.sh: $*" >&2
    exit 1
}

size_of() {
    wc -c <"$1" | tr -d ' '
}

mkdir -p "$workdir"
results=$workdir/results.txt
: >"$results"

for layout in $layouts; do
    for size in $sizes; do
        "$generate" "$layout" "$size" "$workdir/$layout-${size}MB.xml" "$seed"
    done
done

# The C library's malloc on huge pages, for pugixml at its best: without
# them it pays about half its time in page faults.
huge_pages=glibc.malloc.hugetlb=1

# measure tunables "layout size run round input" program arguments...
# (tunables: the C library's GLIBC_TUNABLES for the run, often none)
measure() {
    tunables=$1
    label=$2
    shift 2
    GLIBC_TUNABLES=$tunables "$measure" "$results" "$label" "$@" || fail "$* ended with status $?"
}

round=0
while [ "$round" -le "$rounds" ]; do
    if [ "$round" -eq 0 ]; then echo "warm-up round" >&2; else echo "round $round of $rounds" >&2; fi
    for layout in $layouts; do
        for size in $sizes; do
            base=$workdir/$layout-${size}MB
            measure "" "$layout $size pugixml-doc $round $(size_of "$base.xml")" "$pugixml_load" "$base.xml"
            measure "$huge_pages" "$layout $size pugixml-doc-huge $round $(size_of "$base.xml")" "$pugixml_load" "$base.xml"
            rm -f "$base.cs" "$base.back.xml"
            measure "" "$layout $size Kelppack $round $(size_of "$base.xml")" "$kelppack" -i "$base.xml" -o "$base.cs"
            [ -f "$base.cs" ] || fail "Kelppack wrote no $base.cs"
            measure "" "$layout $size Kelpdump $round $(size_of "$base.cs")" "$kelpdump" -i "$base.cs" -o "$base.back.xml"
            [ -f "$base.back.xml" ] || fail "Kelpdump wrote no $base.back.xml"
            measure "" "$layout $size pugixml-back $round $(size_of "$base.back.xml")" "$pugixml_load" "$base.back.xml"
            measure "$huge_pages" "$layout $size pugixml-back-huge $round $(size_of "$base.back.xml")" \
                "$pugixml_load" "$base.back.xml"
        done
    done
    round=$((round + 1))
done

echo
cpu=$(sed -n 's/^model name[[:space:]]*: *//p' /proc/cpuinfo | head -n 1)
memory=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, $memory memory; $(uname -sr)"
echo "Compiler: $(c++ --version 2>/dev/null | head -n 1); pugixml $(dpkg-query -W -f='${Version}' libpugixml-dev 2>/dev/null || echo '?')"
echo "Rounds: $rounds counted after one warm-up; wall times, minimum and median; 1 MB = 10^6 bytes"
echo "Huge pages for pugixml: GLIBC_TUNABLES=$huge_pages"
echo
awk -f bench/report.awk "$results"

echo
for layout in $layouts; do
    for size in $sizes; do
        base=$workdir/$layout-${size}MB
        if cmp -s "$base.xml" "$base.back.xml"; then
            echo "round trip: $base.back.xml is identical to the generated document"
        else
            echo "round trip: $base.back.xml DIFFERS from the generated document"
        fi
    done
done
echo "Measurements: $results"

if [ "${KELP_BENCH_INSTRUCTIONS:-1}" != 0 ] && command -v valgrind >/dev/null; then
    echo
    echo "Instructions (callgrind):"
    KELP_BUILD_DIR=$build KELPPACK=$kelppack KELPDUMP=$kelpdump KELP_BENCH_DIR=$workdir/instructions \
        KELP_BENCH_LAYOUTS=$layouts sh bench/instructions.sh
fi
