#!/usr/bin/env bash
# Sets up, builds and runs every test (the Windows build under Wine among them); the unit tests
# run a second time under the address and undefined-behaviour sanitizers, and the exercise core
# is fuzzed for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
# The Windows build for the Wine test, where the Qt for Windows cache is at hand; building Qt
# itself takes half an hour, so without the cache that test says why it is skipped.
scripts/build_windows.sh --if-cached
ctest --preset default
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
