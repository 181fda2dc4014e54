#!/bin/sh
# Builds the test suite for Windows and runs it under wine. The wine server
# and wine's services are started first with their output going nowhere
# (started from within a test they would hold its output pipes open and the
# run could hang) and stopped at the end.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-windows-deps.sh
cmake --preset windows-test >/dev/null
cmake --build --preset windows-test
export WINEPREFIX="$PWD/build/windows-test/wineprefix" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true' EXIT
sh cmake/run-under-wine.sh "$WINEPREFIX" cmd /c exit </dev/null >/dev/null 2>&1
ctest --preset windows-test
