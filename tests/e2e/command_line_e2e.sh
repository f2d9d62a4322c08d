#!/usr/bin/env bash
# The program's options on a machine without any display (a server, a package check, a script):
# --help and --version answer and exit 0 instead of waiting for a window; --grade without its
# module says so and fails.
#   command_line_e2e.sh PATH_TO_MIVORA VERSION [GRADING]
set -euo pipefail
program=$1
version=$2
grading=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
bare() { env -i PATH=/usr/bin:/bin HOME="$work" LC_ALL=C.UTF-8 "$program" "$@"; }

for option in --help -h; do
    out=$(bare "$option") || fail "$option exits $?"
    grep -q -- "--grade 文件…" <<<"$out" || fail "$option does not describe --grade: $out"
done
for option in --version -v; do
    out=$(bare "$option") || fail "$option exits $?"
    [ "$(head -n 1 <<<"$out")" = "mivora $version" ] || fail "$option says: $out"
done
if [ -z "$grading" ]; then
    echo "PASS: --help and --version answer without a display"
    exit 0
fi
cp "$program" "$work/mivora"
status=0
errors=$(env -i PATH=/usr/bin:/bin HOME="$work" "$work/mivora" --grade "$work/page.png" 2>&1) || status=$?
[ "$status" = 2 ] || fail "--grade without its module exits $status"
grep -q "批改无法启动" <<<"$errors" || fail "--grade without its module says: $errors"
echo "PASS: --help and --version answer without a display; --grade without its module fails"
