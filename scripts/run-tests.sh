#!/bin/sh
# Sets everything up, builds the sanitizer test build and runs all tests.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset test
cmake --build --preset test
ctest --preset test
