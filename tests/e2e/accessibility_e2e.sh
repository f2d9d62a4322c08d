#!/usr/bin/env bash
# Starts the real program with its own X server, D-Bus session and accessibility bus, and reads
# it through AT-SPI as a screen reader does (accessibility_e2e.py).
#   accessibility_e2e.sh PATH_TO_MIVORA
set -euo pipefail
caption=${MIVORA_DISPLAY_NAME:?"the program's display name, which CTest gives"}

program=$1
here=$(dirname "$0")
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "SKIPPED: at-spi2-core or python3-pyatspi is not installed (scripts/setup.sh installs them)"
    exit 77
fi

source "$here/x_session.sh"
start_x
export XDG_RUNTIME_DIR="$work" HOME="$work"

dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus-pid"
pids+=("$(cat "$work/bus-pid")")
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1)
[ -n "$window" ] || fail "no window captioned $caption"

/usr/bin/python3 "$here/accessibility_e2e.py" "$window"
