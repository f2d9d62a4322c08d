#!/usr/bin/env bash
# 批改 on the real program: the default sheet exported as a PDF from the print preview (with its
# grading marks, on by default), its page drawn as a copier would at 200 dpi, then graded from
# the command line (a line a page, the CSV) and in the 批改 window opened by Ctrl+R, the file
# given through its file dialog by keyboard. Nothing was written on the page: every answer is
# wrong. Leaves pictures of the exported page and of the class view.
#   grading_e2e.sh PATH_TO_MIVORA PICTURE_PREFIX
set -euo pipefail
caption=${MIVORA_DISPLAY_NAME:?"the program's display name, which CTest gives"}
program=$1
pictures=$2
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/exported_page.sh"
start_x 1600x1200x24

mkdir "$work/home"
export HOME="$work/home" XDG_RUNTIME_DIR="$work"
QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1)
[ -n "$window" ] || fail "no window captioned $caption"
export_default_page "$window"
cp "$work/scan.png" "$pictures-page.png"

# Without a window: one line for the page, the CSV, success; nothing but the line, even in a
# session Qt would remark on (no XDG_RUNTIME_DIR), where output and errors go to one file.
env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM "$program" --grade "$work/scan.png" \
    --csv "$work/class.csv" >"$work/lines" 2>&1 ||
    fail "mivora --grade failed: $(cat "$work/lines")"
[ "$(cut -f2- "$work/lines")" = "$(printf '1\t0\t100\t0')" ] ||
    fail "mivora --grade printed: $(cat "$work/lines")"
head -c 3 "$work/class.csv" | od -An -tx1 | grep -q 'ef bb bf' || fail "the CSV has no byte-order mark"
grep -q '^scan.png,1,0,100,0,0,' "$work/class.csv" || fail "the CSV row: $(sed -n 2p "$work/class.csv")"
"$program" --grade "$work/home" >/dev/null 2>&1 && fail "a folder was graded as a picture"

# The window: Ctrl+R, 添加文件 by its mnemonic, the path typed into the file dialog.
xdotool windowfocus --sync "$window" key ctrl+r
grading=$(timeout 20 xdotool search --sync --onlyvisible --name '^批改$' | head -n 1)
[ -n "$grading" ] || fail "Ctrl+R opened no 批改 window"
sleep 0.5
xdotool windowfocus --sync "$grading" key alt+o
chooser=$(timeout 20 xdotool search --sync --onlyvisible --name '^选择要批改的照片、扫描件或 PDF$' | head -n 1)
[ -n "$chooser" ] || fail "添加文件 opened no file dialog"
sleep 0.5
xdotool windowfocus --sync "$chooser" key ctrl+a type "$work/scan.png"
xdotool key Return
sleep 4
import -window "$grading" "$pictures-class-view.png"

# What the window graded, through its CSV.
save_through_dialog "$grading" alt+c 导出CSV "$work/window.csv"
grep -q '^scan.png,1,0,100,0,0,' "$work/window.csv" ||
    fail "the window's CSV: $(cat "$work/window.csv" 2>/dev/null)"
echo "PASS: the exported page graded by the command line and the 批改 window"
