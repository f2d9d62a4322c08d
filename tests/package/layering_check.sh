#!/usr/bin/env bash
# Every include points down: a folder may include only the folders below it. The check runs on
# the sources, then on a planted upward include, which it must catch.
#   layering_check.sh SOURCE_DIR
set -euo pipefail

# Each folder and the folders it may include.
declare -A below=(
    [generation]=""
    [composition]="generation"
    [saving]="generation"
    [typeset]="generation identity"
    [marks]="generation composition typeset"
    [grading]="generation composition typeset marks"
    [upload]=""
    [gradebook]="saving"
    [practice]="generation composition typeset marks gradebook"
    [ui]="generation composition saving typeset marks grading upload gradebook practice identity"
    [app]="generation composition saving typeset marks grading upload gradebook practice identity ui"
)

# Prints every include that points up or sideways; fails where there is one.
check() {
    local root=$1 found=0 folder file included
    for folder in "${!below[@]}"; do
        [ -d "$root/$folder" ] || continue
        while IFS=: read -r file included; do
            [ "$included" = "$folder" ] && continue
            [ -d "$root/$included" ] || continue # a system or Qt include
            if ! grep -qw -- "$included" <<<"${below[$folder]}"; then
                echo "$file includes $included/, which is not below $folder/"
                found=1
            fi
        done < <(grep -rHo --include='*.h' --include='*.cpp' '^#include "[a-z_]*/' "$root/$folder" |
                 sed 's/#include "//; s#/$##')
    done
    return $found
}

if ! check "$1"; then
    echo "FAIL: an include points up" >&2
    exit 1
fi
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
mkdir "$planted/generation" "$planted/ui"
echo '#include "ui/main_window.h"' >"$planted/generation/planted.h"
if check "$planted" >/dev/null; then
    echo "FAIL: a planted upward include was not caught" >&2
    exit 1
fi
echo "PASS: every include points down; a planted upward one is caught"
