#!/bin/sh
# Installs the Debian packages the Windows build and its tests need on top
# of the Linux ones: the mingw-w64 cross compiler (POSIX threads flavour)
# with its tools (windres among them), wine to run the programs, and
# dpkg-dev to unpack the XML library's source package.
set -eu
sh "$(dirname "$0")/install-deps.sh"
packages="g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 dpkg-dev util-linux"
missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo_prefix=""
    [ "$(id -u)" -eq 0 ] || sudo_prefix="sudo"
    $sudo_prefix apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_prefix apt-get install -y -qq $missing
fi
