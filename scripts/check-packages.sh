#!/bin/sh
# Makes the two packages that cpack builds and checks what a user gets:
# - the .deb of the Linux tools declares its run-time dependency (the C
#   library alone), holds
#   exactly the tools in /usr/bin, the README and licences in
#   /usr/share/doc/kelp, both manual pages, gzipped, in
#   /usr/share/man/man1 (the pages of man/) and the five schemas in
#   /usr/share/kelp (what Kelpdump -schema prints), installs with dpkg, and the
#   installed tools answer --version with the build's version and convert
#   an example scene there and back; it is removed again afterwards unless
#   it was installed before;
# - the Windows zip holds exactly both .exe, the README and the licences in
#   one folder and the five schemas in its folder schemas (those of the
#   Linux build with CR LF line ends), each .exe carries a version resource
#   with the build's version, and under wine both answer --version.
# Needs root or sudo for dpkg.
set -eu
cd "$(dirname "$0")/.."
root_prefix=""
[ "$(id -u)" -eq 0 ] || root_prefix="sudo"
scratch=$(mktemp -d)
remove_deb=false
wine_prefix=""
clean_up() {
    rm -rf "$scratch"
    if $remove_deb; then $root_prefix dpkg -r kelp >/dev/null; fi
    if [ -n "$wine_prefix" ]; then WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null || true; fi
}
trap clean_up EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "check-packages: $*" >&2
    exit 1
}

# same_lines <what> <expected lines> <actual lines>
same_lines() {
    [ "$2" = "$3" ] || fail "$1 differ; expected:
$2
found:
$3"
}

# version_lines <program>: the two lines every --version prints.
version_lines() {
    printf '%s %s\nCopyright (c) 2026 The Kelp developers; MIT License, see LICENSE' "$1" "$version"
}

# The notice of the XML library, which both tools link in, is its MIT text.
check_pugixml_notice() {
    grep -q "Permission is hereby granted, free of charge" "$1" || fail "$1 is not the XML library's MIT notice"
}

sh scripts/install-deps.sh

# Linux: the .deb.
cmake --preset release >/dev/null
cmake --build --preset release
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
[ -n "$version" ] || fail "no project version in build/release/CMakeCache.txt"
rm -rf build/release/packages
(cd build/release && cpack -G DEB >/dev/null)
deb=build/release/packages/kelp_${version}-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $deb"

depends=$(dpkg-deb -f "$deb" Depends)
# The tools carry the C++ runtime and the XML library in themselves: the C
# library is all they need of the system.
echo ", $depends," | grep -q ", libc6[ ,]" || fail "$deb does not depend on libc6 (Depends: $depends)"
for library in libstdc++6 libgcc-s1 libpugixml1v5; do
    if echo ", $depends," | grep -q ", $library[ ,]"; then
        fail "$deb depends on $library, which the tools carry in themselves (Depends: $depends)"
    fi
done
layouts="CL0405 FIFA06 FIFA2003 FIFA2004 FIFA2005"
same_lines "files of $deb" "./usr/bin/Kelpdump
./usr/bin/Kelppack
./usr/share/doc/kelp/LICENSE
./usr/share/doc/kelp/LICENSE-pugixml
./usr/share/doc/kelp/README.md
$(for layout in $layouts; do echo "./usr/share/kelp/$layout.xsd"; done)
./usr/share/man/man1/Kelpdump.1.gz
./usr/share/man/man1/Kelppack.1.gz" "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)"
# The pages are read from the package itself: a system whose dpkg leaves
# out /usr/share/man (as small container images do) installs none.
for program in Kelpdump Kelppack; do
    packaged_page=./usr/share/man/man1/$program.1.gz
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "$packaged_page" | gzip -dc | cmp -s - "man/$program.1" ||
        fail "$packaged_page of $deb is not man/$program.1 gzipped"
done

dpkg-query -W -f='${Status}' kelp 2>/dev/null | grep -q "install ok installed" || remove_deb=true
$root_prefix dpkg -i "$deb" >/dev/null
for program in Kelpdump Kelppack; do
    same_lines "/usr/bin/$program --version" "$(version_lines $program)" "$(/usr/bin/$program --version)"
done
check_pugixml_notice /usr/share/doc/kelp/LICENSE-pugixml
for layout in $layouts; do
    /usr/bin/Kelpdump -schema "$layout" | cmp -s - "/usr/share/kelp/$layout.xsd" ||
        fail "/usr/share/kelp/$layout.xsd is not what Kelpdump -schema $layout prints"
done
/usr/bin/Kelpdump -i examples/stadium_fifa2005.cs -o "$scratch/stadium.xml"
/usr/bin/Kelppack -i "$scratch/stadium.xml" -o "$scratch/stadium.cs"
cmp -s examples/stadium_fifa2005.cs "$scratch/stadium.cs" || fail "the installed tools do not round-trip examples/stadium_fifa2005.cs"
echo "check-packages: $deb installs, declares $depends, its tools work and it carries their manual pages and the schemas"

# Windows: the zip.
cmake --preset windows >/dev/null
cmake --build --preset windows
rm -rf build/windows/packages
(cd build/windows && cpack >/dev/null)
folder=kelp-$version-windows-x86_64
zip=build/windows/packages/$folder.zip
[ -f "$zip" ] || fail "cpack made no $zip"
same_lines "files of $zip" "$folder/Kelpdump.exe
$folder/Kelppack.exe
$folder/LICENSE
$folder/LICENSE-pugixml
$folder/README.md
$(for layout in $layouts; do echo "$folder/schemas/$layout.xsd"; done)" "$(cmake -E tar tf "$zip" | grep -v '/$' | sort)"

zip_path=$(pwd)/$zip
(cd "$scratch" && cmake -E tar xf "$zip_path")
check_pugixml_notice "$scratch/$folder/LICENSE-pugixml"
carriage_return=$(printf '\r')
for layout in $layouts; do
    schema=$scratch/$folder/schemas/$layout.xsd
    [ "$(grep -c -v "$carriage_return\$" "$schema")" = 0 ] || fail "$schema has lines that do not end in CR LF"
    tr -d '\r' <"$schema" | cmp -s - "build/release/schemas/$layout.xsd" ||
        fail "$schema is not the schema of the Linux build with CR LF line ends"
done
for program in Kelpdump Kelppack; do
    resource=$(x86_64-w64-mingw32-windres -i "$scratch/$folder/$program.exe" -O rc)
    for value in "\"ProductName\", \"Kelp\"" "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\"" \
        "\"OriginalFilename\", \"$program.exe\""; do
        echo "$resource" | grep -qF "VALUE $value" || fail "the version resource of $program.exe lacks $value"
    done
done
# The prefix of the Windows build's own runs under wine; a minute is plenty
# for the first run, which may have to set the prefix up.
wine_prefix=$(pwd)/build/windows/wineprefix
for program in Kelpdump Kelppack; do
    answer=$(timeout 60 sh cmake/run-under-wine.sh "$wine_prefix" "$scratch/$folder/$program.exe" --version) ||
        fail "$program.exe from $zip did not answer --version under wine"
    same_lines "$program.exe --version" "$(version_lines $program)" "$(printf '%s\n' "$answer" | tr -d '\r')"
done
echo "check-packages: $zip holds both programs with their version resources, the README, the licences and the schemas"
