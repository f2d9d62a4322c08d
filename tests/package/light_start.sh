#!/usr/bin/env bash
# The window opens without grading's libraries: the program itself needs none of OpenCV,
# protobuf or Poppler (the 批改 module, loaded when a teacher grades, does).
#   light_start.sh PATH_TO_MIVORA PATH_TO_GRADING_MODULE
set -euo pipefail
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
heavy='opencv|protobuf|poppler'
if grep -E "$heavy" <<<"$(needed "$1")"; then
    echo "FAIL: the program loads grading's libraries at start" >&2
    exit 1
fi
grep -qE "$heavy" <<<"$(needed "$2")" || { echo "FAIL: the module does not need them" >&2; exit 1; }
echo "PASS: $(needed "$1" | wc -l) libraries at start; grading's in the module"
