#!/usr/bin/env bash
# The program's identity has one place (CMakeLists.txt and its cache variables): configured with
# another name, publisher and release date, every artefact made from it says so, and each carries
# the project's version.
#   identity_check.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

name=试用名称
cmake -S "$source_dir" -B "$work" -G Ninja -DBUILD_TESTING=OFF -DMIVORA_BENCHMARKS=OFF \
    -DMIVORA_DISPLAY_NAME="$name" -DMIVORA_ORGANIZATION=Example \
    -DMIVORA_APP_ID=org.example.trial -DMIVORA_RELEASE_DATE=2031-02-03 >"$work/configure.log" ||
    { cat "$work/configure.log" >&2; fail "the project does not configure with another identity"; }

expect() { # FILE TEXT…
    local file=$work/$1
    shift
    [ -f "$file" ] || fail "$1 was not made"
    for text in "$@"; do
        grep -qF -- "$text" "$file" || fail "$file does not say $text"
    done
}
expect generated/identity/program_identity.h "\"$name\"" '"Example"' "\"$version\"" '"2031-02-03"'
expect resources/org.example.trial.desktop "Name=$name" 'Icon=org.example.trial'
expect resources/org.example.trial.metainfo.xml "<name>$name</name>" \
    "<release version=\"$version\" date=\"2031-02-03\"/>"
expect resources/mivora.1 '.TH MIVORA 1 "2031-02-03" "Example '"$version"'"' "$name"
expect resources/mivora.zh_CN.1 '.TH MIVORA 1 "2031-02-03" "Example '"$version"'"' "$name"
expect resources/changelog "mivora ($version) unstable" '-- Example <' 'Mon, 03 Feb 2031 12:00:00 +0000'
expect resources/copyright "Upstream-Name: $name" 'Copyright: 2026 Example'
expect app/mivora.rc "\"CompanyName\", \"Example\"" "\"ProductName\", \"$name\"" \
    "\"ProductVersion\", \"$version\""
expect installer/identity.nsh "!define NAME \"$name\"" '!define PUBLISHER "Example"' \
    "!define VERSION \"$version\""

# Nothing else in the sources names the program: its name stands only in CMake's cache variable
# and in the texts of the shipped documents.
stray=$(grep -rlF 'Mivora生成器' "$source_dir" --include='*.cpp' --include='*.h' --include='*.in' \
    --include='*.nsi' --include='*.nsh' --include='*.cmake' --include='*.sh' |
    grep -v -e '/build' -e 'cmake/MivoraIdentity.cmake' -e 'tests/package/identity_check.sh' || true)
[ -z "$stray" ] || fail "the display name is written out in: $stray"
echo "every artefact takes the identity from one place"
