#!/bin/sh
# The Windows tools under wine, against the Linux tools of the test build:
#  - --version and --help answer;
#  - the example scenes round-trip byte for byte through Kelpdump.exe and
#    Kelppack.exe;
#  - names outside ASCII work in single-file and directory mode;
#  - the words of a Windows command line: wildcards, /? and /o, device
#    names (aux.cs fails at once instead of blocking), a trailing dot;
#  - in a console: names outside ASCII shown as typed, and a console of the
#    program's own that ends with the summary and waits for a key;
#  - on generated scenes of all five layouts, the Windows documents are the
#    Linux documents with CR LF line ends, and the Windows binaries are the
#    Linux binaries, byte for byte, whichever line ends a document has.
# Builds what it needs: the Windows release, and the Linux tools and the
# scene generator of the test build (configured here when it is not yet).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-windows-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset test >/dev/null
cmake --build --preset test --target Kelpdump Kelppack write_generated_scenes >/dev/null

export WINEPREFIX="$PWD/build/windows/wineprefix" WINEDEBUG=-all
work="$PWD/build/windows-checks"
rm -rf "$work"
mkdir -p "$work"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine_run() { sh cmake/run-under-wine.sh "$WINEPREFIX" "$@"; }
kelpdump_path=$PWD/build/windows/decompiler/Kelpdump.exe
kelppack_path=$PWD/build/windows/compiler/Kelppack.exe
kelpdump_exe() { wine_run "$kelpdump_path" "$@"; }
kelppack_exe() { wine_run "$kelppack_path" "$@"; }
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

echo "== the words of a Windows command line"
words="$work/words"
mkdir -p "$words/in" "$words/out" "$words/devices"
cp examples/stadium_fifa2005.cs "$words/in/stadium.cs"
cp examples/kits_fifa2004.cs "$words/in/kits.cs"
cp examples/stadium_fifa2005.cs "$words/in/stadium.cs~"
# Expected: the status and a text that standard error holds, within a
# time limit, so that a program that blocks fails instead of hanging.
expect_run() {
    expected_status=$1 expected_text=$2 what=$3
    shift 3
    actual_status=0
    message=$(timeout 120 sh cmake/run-under-wine.sh "$WINEPREFIX" "$@" 2>&1 >/dev/null) || actual_status=$?
    [ "$actual_status" -eq "$expected_status" ] || fail "$what: exit status $actual_status, not $expected_status ($message)"
    case "$message" in
        *"$expected_text"*) ;;
        *) fail "$what: standard error does not say '$expected_text': $message" ;;
    esac
}
kelpdump_exe "$words/in/*.cs" -o "$words/out"
[ "$(ls "$words/out" | tr '\n' ' ')" = "kits.xml stadium.xml " ] || fail "*.cs: $(ls "$words/out" | tr '\n' ' ')"
expect_run 1 "stad*.xml: no file matches stad*.xml" "a pattern that matches nothing" "$kelppack_path" "$words/in/stad*.xml"
kelpdump_exe '/?' | grep -q '^Usage: Kelpdump' || fail "/? prints the help"
expect_run 2 "Kelpdump: unknown option '/o'; options begin with - here (did you mean -o?)" "/o" \
    "$kelpdump_path" "$words/in/kits.cs" /o "$words/slash.xml"
[ ! -e "$words/slash.xml" ] && [ ! -e "$words/in/kits.xml" ] || fail "/o: a file was written"
cp examples/stadium_fifa2005.cs "$words/devices/aux.cs"
cp examples/kits_fifa2004.cs "$words/devices/b.cs"
expect_run 1 "aux.cs: 'aux' is a device name on Windows, not a file name" "aux.cs" "$kelpdump_path" "$words/devices/aux.cs"
expect_run 1 "cannot write $words/out/COM1.xml: 'COM1' is a device name on Windows" "-o COM1.xml" \
    "$kelpdump_path" "$words/devices/b.cs" -o "$words/out/COM1.xml"
expect_run 1 "aux.cs: 'aux' is a device name on Windows, not a file name" "directory mode" \
    "$kelpdump_path" -i "$words/devices" -o "$words/out"
cmp -s "$words/out/b.xml" "$words/out/kits.xml" || fail "directory mode with aux.cs: b.cs was not converted"
cp examples/kits_fifa2004.cs "$words/in/dotted.cs"
kelpdump_exe "$words/in/dotted.cs."
[ -f "$words/in/dotted.xml" ] && [ ! -e "$words/in/dotted.cs.xml" ] || fail "dotted.cs. gives dotted.xml"

echo "== in a console"
# script(1) gives the program a terminal, which wine makes its console; the
# program runs in <folder> with short names, in a wide terminal, so that no
# line wraps. Wine shows blanks as cursor moves and hides the cursor around
# its writes.
in_console() {
    folder=$1
    shift
    timeout 120 script -qec "cd '$folder' && stty cols 200 && sh '$PWD/cmake/run-under-wine.sh' '$WINEPREFIX' $*" /dev/null |
        sed 's/\x1b\[[0-9]*C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'
}
shown=$(in_console "$unicode/in" "'$kelpdump_path'" ñandú.cs </dev/null)
case "$shown" in
    *"Kelpdump: ñandú.cs: cannot open input file"*) ;;
    *) fail "a console shows the name ñandú.cs as typed: $shown" ;;
esac
# A console of the program's own: wine gives one in a terminal, as
# Explorer does; with KELP_NO_PAUSE=0 the run waits for a key, which the
# loop keeps pressing until the program has ended.
shown=$( (while printf x 2>/dev/null; do sleep 1; done) |
    (export KELP_NO_PAUSE=0; in_console "$words/in" "'$kelpdump_path'" kits.cs))
case "$shown" in
    *"Kelpdump: 1 file: 1 converted, 0 failed, 0 with warnings"*"Press any key to close this window."*) ;;
    *) fail "a console of its own shows the summary and waits: $shown" ;;
esac
shown=$(in_console "$words/in" "'$kelpdump_path'" kits.cs </dev/null)
case "$shown" in
    *"Press any key"*) fail "KELP_NO_PAUSE=1 (the wine runner's) still waits: $shown" ;;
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
