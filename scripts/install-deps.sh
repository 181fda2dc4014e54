#!/bin/sh
# Installs the Debian packages the build, the tests, the fuzz smoke and the
# .deb package need, and any further packages named as arguments, skipping
# the update when everything is already there.
set -eu
packages="cmake ninja-build g++ libgtest-dev libpugixml-dev clang-14 libclang-rt-14-dev time dpkg-dev groff-base libxml2-utils $*"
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
