#!/bin/sh
# Installs what the Windows build and its tests need on top of the Linux
# packages: the mingw-w64 cross compiler (POSIX threads flavour) with its
# tools (windres among them), wine to run the programs, GoogleTest's
# sources, and dpkg-dev to unpack the XML library's source package.
set -eu
sh "$(dirname "$0")/install-deps.sh" g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 googletest dpkg-dev
