#!/usr/bin/env bash
# Sets up, builds and runs every test (the Windows build under Wine among them); the unit tests
# run a second time under the address and undefined-behaviour sanitizers, and the exercise core
# and the page code are fuzzed for a minute each. Each run is one of CMake's workflow presets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
# The Windows build for the Wine test, where the Qt for Windows cache is at hand; building Qt
# itself takes half an hour, so without the cache that test says why it is skipped.
scripts/build_windows.sh --if-cached
cmake --workflow --preset default
cmake --workflow --preset asan
cmake --workflow --preset fuzz
