#!/usr/bin/env bash
# The problem options on the real program and a real X server, by keyboard as a user does it:
# Ctrl+O, 不进位 and 不出重复的题, Enter; the sheet follows them; a restarted program still does;
# 恢复默认 (Alt+R) brings back the plain default sheet, byte for byte.
#   options_e2e.sh PATH_TO_MIVORA DEFAULT_PANEL_FIXTURE SCREENSHOT_PNG
set -euo pipefail
caption=${MIVORA_DISPLAY_NAME:?"the program's display name, which CTest gives"}

program=$1
default_panel=$2
screenshot=$3
source "$(dirname "$0")/x_session.sh"
start_x
mkdir "$work/home"

start_program() {
    HOME="$work/home" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$program" &
    pids+=($!)
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$!" --name "^$caption\$" |
        head -n 1)
    [ -n "$window" ] || fail "no window captioned $caption"
}
stop_program() {
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2>/dev/null || true
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The sheet for a problem count, as the panel holds it.
generate() {
    click 640 17
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    click 712 16 # 生成题目
    sleep 0.5
    click 400 300
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    timeout 5 xclip -o -selection clipboard
}
# Waits for the dialog to close, that is for the keys to have been taken.
dialog_closed() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^出题选项$' >/dev/null || return 0
        sleep 0.1
    done
    fail "the 出题选项 dialog stayed open"
}
options_dialog() {
    xdotool windowfocus --sync "$window" key ctrl+o
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^出题选项$' | head -n 1)
    [ -n "$dialog" ] || fail "Ctrl+O opened no 出题选项 dialog"
    xdotool windowfocus --sync "$dialog"
}
# Every problem of the panel without a carry, and no two alike.
check_no_carry_no_repeats() {
    local problems
    problems=$(grep -oP '\d+：\K\d+\+\d+(?==)' <<<"$1")
    [ "$(wc -l <<<"$problems")" -eq 50 ] || fail "the sheet has $(wc -l <<<"$problems") problems, not 50"
    [ "$(sort -u <<<"$problems" | wc -l)" -eq 50 ] || fail "a problem repeats: $problems"
    while IFS=+ read -r a b; do
        [ $((a % 10 + b % 10)) -lt 10 ] && [ $((a / 10 + b / 10)) -lt 10 ] || fail "$a+$b carries"
    done <<<"$problems"
}

start_program
options_dialog
xdotool key Down Tab Tab Tab space # 加法进位: 不进位; then 不出重复的题
sleep 0.3
import -window "$dialog" "$screenshot"
xdotool key Return
dialog_closed
check_no_carry_no_repeats "$(generate 50)"
stop_program
grep -q '^carry=1$' "$work/home/.config/Mivora/mivora.conf" || fail "the options were not kept"

start_program
check_no_carry_no_repeats "$(generate 50)"
options_dialog
xdotool key alt+r # 恢复默认: a mnemonic clicks its button a moment later, as if pressed
sleep 0.5
xdotool key Return
dialog_closed
stop_program

start_program
panel=$(generate 100)
[ "$panel" = "$(sed 's/\r$//' "$default_panel")" ] || fail "恢复默认 does not give the default sheet"
echo "PASS: options set by keyboard choose the problems, stay after a restart, and 恢复默认" \
    "gives the default sheet again; the dialog's screenshot is at $screenshot"
