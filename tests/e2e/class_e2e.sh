#!/usr/bin/env bash
# 班级 end to end on an X server of its own: the roster put on the X clipboard by xclip, as a
# teacher's spreadsheet would, then tests/e2e/class_e2e.cpp with the program's windows on that
# server and the gradebook in a home folder of its own.
#   class_e2e.sh CLASS_E2E_EXE
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
command -v xclip >/dev/null || { echo "SKIPPED: xclip is not installed (scripts/setup.sh installs it)"; exit 77; }
start_x
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
printf '学号\t姓名\n01\t张三\n02\t李四\n03\t王五\n' | xclip -selection clipboard &
pids+=($!)
"$1"
