#!/bin/sh
# Instructions executed, counted by valgrind's callgrind: the same count on
# every run of the same program on the same input, however busy the
# machine is. For each layout it generates a document, then counts
#   pugixml's load_file of the document (default options, as it is),
#   Kelppack document -> .cs,
#   Kelpdump .cs -> .back.xml,
#   pugixml's load_file of Kelpdump's output,
# and prints the counts, Kelppack's own work (its count minus the load's)
# and the ratios to the loads. The profiles stay in the work directory, for
# callgrind_annotate.
#
# Settings (environment):
#   KELP_BENCH_LAYOUTS  layouts to generate               (default "FIFA2005 FIFA06")
#   KELP_BENCH_COUNTED_SIZE  document size in MB          (default 5)
#   KELP_BENCH_DIR      work directory                    (default /tmp/kelp-bench-instructions)
#   KELP_BENCH_SEED     generator seed                    (default 1)
#   KELP_BUILD_DIR      build directory with the release build (default build/release)
#   KELPPACK, KELPDUMP  the tools (default: in the build directory)
# It builds nothing: build the release preset first (bench/run.sh does).
set -eu
cd "$(dirname "$0")/.."

layouts=${KELP_BENCH_LAYOUTS:-"FIFA2005 FIFA06"}
size=${KELP_BENCH_COUNTED_SIZE:-5}
workdir=${KELP_BENCH_DIR:-/tmp/kelp-bench-instructions}
seed=${KELP_BENCH_SEED:-1}
build=${KELP_BUILD_DIR:-build/release}
kelppack=${KELPPACK:-$build/compiler/Kelppack}
kelpdump=${KELPDUMP:-$build/decompiler/Kelpdump}
generate=$build/bench/bench_generate_document
pugixml_load=$build/bench/bench_pugixml_load

command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is missing (apt-get install valgrind)" >&2; exit 1; }
for program in "$kelppack" "$kelpdump" "$generate" "$pugixml_load"; do
    [ -x "$program" ] || { echo "instructions.sh: $program is missing; build the release preset first" >&2; exit 1; }
done
mkdir -p "$workdir"

# counted name program arguments...: the program's instructions, its
# profile left in $workdir/name.callgrind.
counted() {
    name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$workdir/$name.callgrind" "$@" \
        >/dev/null 2>"$workdir/$name.valgrind" ||
        { echo "instructions.sh: $* failed; see $workdir/$name.valgrind" >&2; exit 1; }
    sed -n 's/^summary: *//p' "$workdir/$name.callgrind"
}

millions() {
    awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

printf '%-10s %12s %12s %12s %12s %12s %10s %10s\n' layout load Kelppack "own work" Kelpdump "load(out)" pack/load dump/load
for layout in $layouts; do
    base=$workdir/$layout-${size}MB
    "$generate" "$layout" "$size" "$base.xml" "$seed" >/dev/null
    rm -f "$base.cs" "$base.back.xml"
    load=$(counted "$layout-load" "$pugixml_load" "$base.xml")
    pack=$(counted "$layout-Kelppack" "$kelppack" -q -i "$base.xml" -o "$base.cs")
    dump=$(counted "$layout-Kelpdump" "$kelpdump" -q -i "$base.cs" -o "$base.back.xml")
    back=$(counted "$layout-load-back" "$pugixml_load" "$base.back.xml")
    printf '%-10s %12s %12s %12s %12s %12s %10s %10s\n' "$layout" "$(millions "$load")" "$(millions "$pack")" \
        "$(millions $((pack - load)))" "$(millions "$dump")" "$(millions "$back")" "$(ratio "$pack" "$load")" \
        "$(ratio "$dump" "$back")"
done
echo "Profiles: $workdir/*.callgrind (callgrind_annotate FILE)"
