#!/bin/sh
# Runs a Windows program under wine in the given prefix:
#   run-under-wine.sh <prefix> <program.exe> [arguments...]
# The first call starts a persistent wine server and wine's services with
# their output going nowhere: services started by a test would hold that
# test's output pipes open and its run would never end. Later calls find the
# server running (the lock is not handed down to the server, which would
# hold it for ever). `wineserver -k` (WINEPREFIX set) stops it.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all
mkdir -p "$prefix"
flock -o "$prefix.lock" sh -c '
    if wineserver -p </dev/null >/dev/null 2>&1; then
        wine cmd /c exit </dev/null >/dev/null 2>&1
    fi'
exec wine "$@"
