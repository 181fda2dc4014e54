#!/bin/sh
# Sets everything up, builds the sanitizer test build and runs all tests.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset test
cmake --build --preset test
status=0
ctest --preset test || status=$?
# ctest names the tests it skipped but not why; each test said why in its
# output, which ctest keeps in its log.
awk '/^\[ RUN      \]/ { test = $4 }
     /: Skipped$/ { if ((getline reason) > 0) print "Skipped " test ": " reason }' \
    build/test/Testing/Temporary/LastTest.log
exit $status
