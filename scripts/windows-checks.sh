#!/bin/sh
# The Windows tools under wine, against the Linux tools of the test build:
#  - --version and --help answer;
#  - the example scenes round-trip byte for byte through Kelpdump.exe and
#    Kelppack.exe;
#  - names outside ASCII work in single-file and directory mode;
#  - on generated scenes of all five layouts, the Windows documents are the
#    Linux documents with CR LF line ends, and the Windows binaries are the
#    Linux binaries, byte for byte, whichever line ends a document has.
# Expects the test build (scripts/run-tests.sh) to be there for the Linux
# tools and the scene generator; builds the Windows release itself.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-windows-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --build --preset test --target Kelpdump Kelppack write_generated_scenes >/dev/null

export WINEPREFIX="$PWD/build/windows/wineprefix" WINEDEBUG=-all
work="$PWD/build/windows-checks"
rm -rf "$work"
mkdir -p "$work"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine_run() { sh cmake/run-under-wine.sh "$WINEPREFIX" "$@"; }
kelpdump_exe() { wine_run build/windows/decompiler/Kelpdump.exe "$@"; }
kelppack_exe() { wine_run build/windows/compiler/Kelppack.exe "$@"; }
kelpdump_linux=build/test/decompiler/Kelpdump
kelppack_linux=build/test/compiler/Kelppack
status=0
fail() { echo "FAILED: $*"; status=1; }
# Wine maps / to drive Z:, so absolute Linux paths work as they are.

echo "== --version and --help"
for tool in kelpdump_exe kelppack_exe; do
    $tool --version | grep -q '^Kelp[a-z]* [0-9]' || fail "$tool --version"
    $tool --help | grep -q '^Usage: Kelp' || fail "$tool --help"
done

echo "== examples round trip with the .exe tools"
mkdir -p "$work/examples/xml" "$work/examples/cs"
kelpdump_exe -i "$PWD/examples" -o "$work/examples/xml"
kelppack_exe -i "$work/examples/xml" -o "$work/examples/cs"
sh scripts/check-round-trip.sh "$work/examples/cs" "$work/examples/xml" || fail "examples round trip"
kelpdump_exe -i "$PWD/examples/kits_fifa2004.cs" -o NUL || fail "-o NUL"

echo "== names outside ASCII"
unicode="$work/unicode"
mkdir -p "$unicode/in" "$unicode/out"
cp examples/stadium_fifa2005.cs "$unicode/in/stadión_ü.cs"
cp examples/players_fifa06.cs "$unicode/in/日本語.cs"
kelpdump_exe -i "$unicode/in" -o "$unicode/out"
kelpdump_exe -i "$unicode/in/日本語.cs"
kelppack_exe -i "$unicode/out/stadión_ü.xml"
kelppack_exe -i "$unicode/in/日本語.xml" -o "$unicode/out/日本語.cs"
cmp -s "$unicode/out/stadión_ü.cs" examples/stadium_fifa2005.cs || fail "stadión_ü.cs (directory mode, then single file)"
cmp -s "$unicode/out/日本語.cs" examples/players_fifa06.cs || fail "日本語.cs (single file)"
message=$(kelppack_exe -i "$unicode/in/ñandú.xml" 2>&1 || true)
case "$message" in
    *"ñandú.xml: cannot open input file: No such file or directory"*) ;;
    *) fail "the message of a missing input names it in UTF-8: $message" ;;
esac

echo "== generated scenes: Windows tools against Linux tools"
scenes="$work/scenes"
build/test/tests/cross_platform/write_generated_scenes "$scenes"
for side in linux windows; do mkdir -p "$work/$side/xml" "$work/$side/cs" "$work/$side/xml-fifa10" "$work/$side/cs-from-other"; done
# -q: the generated names hold bytes that XML does not allow, and every run
# would warn about them.
"$kelpdump_linux" -q -i "$scenes" -o "$work/linux/xml"
"$kelpdump_linux" -q -i "$scenes" -o "$work/linux/xml-fifa10" -baseAddress fifa10
"$kelppack_linux" -q -i "$work/linux/xml" -o "$work/linux/cs"
kelpdump_exe -q -i "$scenes" -o "$work/windows/xml"
kelpdump_exe -q -i "$scenes" -o "$work/windows/xml-fifa10" -baseAddress fifa10
kelppack_exe -q -i "$work/windows/xml" -o "$work/windows/cs"
# Each tool also compiles the other platform's documents.
"$kelppack_linux" -q -i "$work/windows/xml" -o "$work/linux/cs-from-other"
kelppack_exe -q -i "$work/linux/xml" -o "$work/windows/cs-from-other"

compared=0
for scene in "$scenes"/*.cs; do
    name=$(basename "$scene" .cs)
    for documents in xml xml-fifa10; do
        sed 's/$/\r/' "$work/linux/$documents/$name.xml" > "$work/expected.xml"
        cmp -s "$work/expected.xml" "$work/windows/$documents/$name.xml" ||
            fail "$documents/$name.xml: the Windows document is not the Linux one with CR LF"
    done
    for binaries in cs cs-from-other; do
        for side in linux windows; do
            cmp -s "$work/linux/cs/$name.cs" "$work/$side/$binaries/$name.cs" ||
                fail "$side/$binaries/$name.cs differs from the Linux tools' file"
        done
    done
    compared=$((compared + 1))
done
[ "$compared" -eq 120 ] || fail "expected 120 generated scenes, compared $compared"
echo "compared $compared generated scenes of all five layouts"
[ "$status" -eq 0 ] && echo "Windows checks passed"
exit $status
