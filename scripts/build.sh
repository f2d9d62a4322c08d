#!/usr/bin/env bash
# Sets up the machine and builds the default preset.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
cmake --preset default >/dev/null
cmake --build --preset default
