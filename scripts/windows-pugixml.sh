#!/bin/sh
# Builds the XML library for the Windows target from Debian's own source
# package, as a static library, into a folder of the build:
#   windows-pugixml.sh <folder> <toolchain file>
# leaves <folder>/install with the headers, the library and its CMake
# package files. Debian ships the library for Linux only, so its source
# package is fetched: when apt knows no source entries yet, a deb-src entry
# is added in a file of its own, derived from the machine's Debian entries,
# for as long as the source is fetched; then the file is removed and apt's
# lists are brought back to the machine's own sources. A file of that name
# that was there before is left as it is.
# The upstream tarball is checked against the checksum the .dsc states
# before anything is built. Nothing of the library's source is kept in the
# repository. Does nothing when the folder already holds the built library.
set -eu
folder=$1
toolchain=$2
version=1.13
[ -f "$folder/install/include/pugixml.hpp" ] && exit 0

root_prefix=""
[ "$(id -u)" -eq 0 ] || root_prefix="sudo"
sources_file=/etc/apt/sources.list.d/kelp-deb-src.sources

# The deb entries of the machine's sources, as deb-src entries: the same
# hosts, suites, components and keys, in deb822 form.
source_entries() {
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && [ "$file" != "$sources_file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:([^\n]* )?deb( |\n|$)/ && /(^|\n)URIs:[^\n]*debian/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file"
    done
    if [ -f /etc/apt/sources.list ]; then
        awk '$1 == "deb" && $0 ~ /debian/ {
                 options = ""; i = 2
                 if ($2 ~ /^\[/) { while ($i !~ /\]$/) { options = options " " $i; i++ } options = options " " $i; i++ }
                 printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
                 for (j = i + 2; j <= NF; j++) printf " %s", $j
                 printf "\n"
                 if (match(options, /signed-by=[^] ]*/)) printf "Signed-By: %s\n", substr(options, RSTART + 10, RLENGTH - 10)
                 printf "\n" }' /etc/apt/sources.list
    fi
}

# The deb-src entry this run added, removed once the source is fetched (or
# when the run ends before).
added_sources=""
remove_added_sources() {
    [ -n "$added_sources" ] || return 0
    added_sources=""
    $root_prefix rm -f "$sources_file"
    $root_prefix apt-get update -qq || echo "windows-pugixml: apt-get update after removing $sources_file failed" >&2
    echo "windows-pugixml: removed $sources_file again"
}
trap remove_added_sources EXIT

download="$folder/source"
rm -rf "$download"
mkdir -p "$download"
fetch() { (cd "$download" && apt-get source --download-only pugixml >/dev/null 2>&1); }
if ! fetch; then
    if [ ! -f "$sources_file" ]; then
        entries=$(source_entries)
        if [ -z "$entries" ]; then
            echo "windows-pugixml: no Debian entry in the apt sources to derive a deb-src entry from" >&2
            exit 1
        fi
        printf '%s\n' "$entries" | $root_prefix tee "$sources_file" >/dev/null
        added_sources=yes
        echo "windows-pugixml: added $sources_file"
    fi
    $root_prefix apt-get update -qq
    fetch || { echo "windows-pugixml: apt-get source pugixml failed" >&2; exit 1; }
fi
remove_added_sources

dsc=$(ls "$download"/pugixml_*.dsc)
tarball=$(ls "$download"/pugixml_*.orig.tar.*)
case "$(basename "$tarball")" in
    pugixml_$version.orig.tar.*) ;;
    *) echo "windows-pugixml: the source package is $(basename "$tarball"), not pugixml $version" >&2; exit 1 ;;
esac
expected=$(awk -v name="$(basename "$tarball")" '
    /^Checksums-Sha256:/ { inside = 1; next }
    /^[^ ]/ { inside = 0 }
    inside && $3 == name { print $1 }' "$dsc")
actual=$(sha256sum "$tarball" | cut -d' ' -f1)
if [ -z "$expected" ] || [ "$expected" != "$actual" ]; then
    echo "windows-pugixml: $(basename "$tarball") does not match the checksum of $(basename "$dsc")" >&2
    exit 1
fi

# dpkg-source checks the signature's files once more and applies Debian's
# patches.
(cd "$download" && dpkg-source --no-check -x "$(basename "$dsc")" tree >/dev/null)
cmake -S "$download/tree" -B "$folder/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$folder/install" >/dev/null
cmake --build "$folder/build" >/dev/null
cmake --install "$folder/build" >/dev/null
cp "$download/tree/LICENSE.md" "$folder/install/LICENSE.md" 2>/dev/null || true
echo "windows-pugixml: built pugixml $version for Windows in $folder/install"
