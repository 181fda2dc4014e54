#!/bin/sh
# Compares every examples/*.cs with the file of the same name in the given
# folder, where the example came back through a decompile and a compile:
#   check-round-trip.sh <folder of rebuilt scene files> [<documents folder>]
# Prints one line per example; exits non-zero when any differs.
set -eu
cd "$(dirname "$0")/.."
rebuilt=$1
documents=${2:-}
status=0
for original in examples/*.cs; do
    name=$(basename "$original" .cs)
    through=${documents:+ -> $documents/$name.xml}
    if cmp -s "$original" "$rebuilt/$name.cs"; then
        echo "round trip identical: $original$through -> $rebuilt/$name.cs"
    else
        echo "round trip DIFFERS:   $original$through -> $rebuilt/$name.cs"
        status=1
    fi
done
exit $status
