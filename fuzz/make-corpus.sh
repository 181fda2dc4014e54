#!/bin/sh
# Rewrites the committed seed corpora fuzz/corpus/decompile and
# fuzz/corpus/compile from generated scenes and the bundled examples.
# Usage: sh fuzz/make-corpus.sh [build folder of the fuzz preset]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
cmake --build "$build" --target write_seed_corpus
rm -rf fuzz/corpus/decompile fuzz/corpus/compile
"$build/fuzz/write_seed_corpus" fuzz/corpus/decompile fuzz/corpus/compile
cp examples/*.cs fuzz/corpus/decompile/
cp examples/source/*.xml fuzz/corpus/compile/
