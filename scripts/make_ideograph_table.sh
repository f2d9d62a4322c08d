#!/usr/bin/env bash
# Makes typeset/equivalent_ideographs.inc, the table of radicals and strokes that look like a
# unified ideograph, from Unicode's EquivalentUnifiedIdeograph.txt in Debian's unicode-data
# package. Run it again for a newer Unicode; the result is committed.
set -euo pipefail
source=${1:-/usr/share/unicode/EquivalentUnifiedIdeograph.txt}
[ -f "$source" ] || { echo "no $source: apt-get install unicode-data" >&2; exit 1; }
output="$(dirname "$0")/../typeset/equivalent_ideographs.inc"
version=$(sed -n 's/^# EquivalentUnifiedIdeograph-\([0-9.]*\)\.txt.*/\1/p' "$source")
{
    echo "// Made by scripts/make_ideograph_table.sh from Unicode $version's EquivalentUnifiedIdeograph.txt:"
    echo "// each radical or stroke in the Basic Multilingual Plane, and the unified ideograph it looks"
    echo "// like where that is in the plane too."
    grep -v '^#' "$source" | tr -d ' ' | cut -d'#' -f1 | grep ';' | while IFS=';' read -r codes unified; do
        [ ${#unified} -eq 4 ] || continue
        first=${codes%%..*}
        last=${codes##*..}
        for ((code = 16#$first; code <= 16#$last; ++code)); do
            printf '{0x%04X, 0x%s},\n' "$code" "$unified"
        done
    done
} >"$output"
echo "wrote $(grep -c '^{' "$output") pairs to $output"
