#!/usr/bin/env bash
# Installs what building and running need, builds the program alone, and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset run >/dev/null
cmake --build --preset run --target run
