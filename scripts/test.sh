#!/usr/bin/env bash
# Sets up, builds and runs every test; the unit tests run a second time under the address and
# undefined-behaviour sanitizers, and the exercise core is fuzzed for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --preset default
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
