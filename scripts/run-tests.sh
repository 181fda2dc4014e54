#!/bin/sh
# Sets everything up, builds a test build and runs all tests:
#   sh scripts/run-tests.sh                the `test` preset (AddressSanitizer and UBSan)
#   sh scripts/run-tests.sh release-test   the tests built as the release build is
set -eu
cd "$(dirname "$0")/.."
preset=${1:-test}
sh scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
status=0
ctest --preset "$preset" || status=$?
# ctest names the tests it skipped but not why; each test said why in its
# output, which ctest keeps in its log.
awk '/^\[ RUN      \]/ { test = $4 }
     /: Skipped$/ { if ((getline reason) > 0) print "Skipped " test ": " reason }' \
    "build/$preset/Testing/Temporary/LastTest.log"
exit $status
