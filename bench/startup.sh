#!/usr/bin/env bash
# Start-up time of the program beside a bare Qt window and beside the same window with one line
# of Chinese text, all built by the default preset, on a private Xvfb server: the time from
# launch until the window is mapped.
#   bench/startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill $server; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb HOME="$work" XDG_RUNTIME_DIR="$work"
build/bench/startup_probe "$runs" build/app/mivora build/bench/bare_window
build/bench/startup_probe "$runs" build/app/mivora build/bench/text_window
