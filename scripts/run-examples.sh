#!/bin/sh
# Sets everything up, builds both tools and shows the round trip on the
# bundled example scenes: every examples/*.cs is decompiled into XML, the XML
# is compiled back, and the result is compared byte for byte.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
kelpdump=build/release/decompiler/Kelpdump
kelppack=build/release/compiler/Kelppack
documents=build/examples/xml
rebuilt=build/examples/cs
rm -rf build/examples
mkdir -p "$documents" "$rebuilt"

"$kelpdump" -i examples -o "$documents"
"$kelppack" -i "$documents" -o "$rebuilt"

status=0
sh scripts/check-round-trip.sh "$rebuilt" "$documents" || status=1
echo "Decompiled documents are in $(pwd)/$documents"
exit $status
