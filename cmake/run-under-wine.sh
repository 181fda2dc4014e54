#!/bin/sh
# Runs a Windows program under wine in the given prefix:
#   run-under-wine.sh <prefix> <program.exe> [arguments...]
# The first call starts a persistent wine server and wine's services with
# their output going nowhere: services started by a test would hold that
# test's output pipes open and its run would never end. Later calls find the
# server running (the lock is not handed down to the server, which would
# hold it for ever). `wineserver -k` (WINEPREFIX set) stops it.
#
# Wine gives a program started in a terminal a console of its own, which the
# programs take for a console window that Explorer opened and wait for a key
# before they end; KELP_NO_PAUSE=1 turns that off, unless the caller sets
# KELP_NO_PAUSE itself (to 0, to see the wait).
#
# Every wine process maps a page of its own at a fixed low address as it
# starts. This wine has no preloader to keep that address free, and with the
# address space laid out at random the kernel now and then has put something
# there already: the program then never starts, and wine exits with status 1
# and nothing said (WINEDEBUG=-all hides its "failed to map the shared user
# data"). Seen here about once in 4000 starts, which made about one run of
# the Windows suite in fifteen red. Without randomisation the layout is the
# same at every start and leaves the address free, so everything here runs
# under `setarch -R`, which the processes wine starts inherit. Where the
# system does not allow that, programs run as they are.
set -eu
if [ -z "${KELP_WINE_NOT_RANDOMISED:-}" ] && setarch -R true 2>/dev/null; then
    KELP_WINE_NOT_RANDOMISED=1 exec setarch -R sh "$0" "$@"
fi
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all KELP_NO_PAUSE="${KELP_NO_PAUSE-1}"
mkdir -p "$prefix"
flock -o "$prefix.lock" sh -c '
    if wineserver -p </dev/null >/dev/null 2>&1; then
        wine cmd /c exit </dev/null >/dev/null 2>&1
    fi'
exec wine "$@"
