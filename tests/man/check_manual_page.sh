#!/bin/sh
# check_manual_page.sh <groff> <page> <program>
#
# A manual page must render without a single warning, in the default device
# and on a UTF-8 terminal as man shows it, must carry the program's version
# in its title line, and must name every option word of the program's own
# --help text (every word of it that begins with a hyphen, "-" and "--"
# included), so that the page cannot fall behind the program.
set -eu
groff=$1
page=$2
program=$3

fail() {
    echo "$page: $*" >&2
    exit 1
}

command -v "$groff" >/dev/null 2>&1 || fail "groff not found (scripts/install-deps.sh installs groff-base)"
[ -f "$page" ] || fail "no such page"

for device in "" -Tutf8; do
    # $device is empty or one word, so it is left unquoted on purpose.
    complaints=$("$groff" -man -ww -z $device "$page" 2>&1) || fail "groff${device:+ $device} failed: $complaints"
    [ -z "$complaints" ] || fail "groff -man -ww -z${device:+ $device} warns:
$complaints"
done

name=$(basename "$page" .1)
version_line=$("$program" --version | head -n 1)
[ "$version_line" != "${version_line#"$name "}" ] || fail "$program --version does not begin with $name: $version_line"
version=${version_line#"$name "}
grep -q "^\.TH $name 1 [^ ]* \"Kelp $version\" " "$page" || fail "its .TH line does not name $name 1 and \"Kelp $version\""

# The page as text: one long line per paragraph (no breaks, no hyphenation),
# without the overstrikes of bold and underlined text.
text=$("$groff" -man -Tascii -P-cbou -rLL=5000n -rHY=0 "$page" 2>/dev/null)
help=$("$program" --help)
words=$(printf '%s\n' "$help" | tr -s ' \t' '\n\n' | sed -e 's/^[("]*//' -e 's/[,.;:)"]*$//' | grep -e '^-' | sort -u)
[ -n "$words" ] || fail "$program --help shows no option word"
missing=""
for word in $words; do
    pattern=$(printf '%s' "$word" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
    printf '%s\n' "$text" | grep -Eq -e "(^|[^[:alnum:]-])$pattern(\$|[^[:alnum:]-])" || missing="$missing $word"
done
[ -z "$missing" ] || fail "lacks the option words of $program --help:$missing"
echo "$page: renders without warnings and names all $(printf '%s\n' "$words" | wc -l) option words of --help"
