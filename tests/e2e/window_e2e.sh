#!/usr/bin/env bash
# Runs the real program on a real X server: finds its window, clicks generate and save where a
# user would, checks the two saved files and leaves screenshots of the window and of its print
# preview (Ctrl+P). Then saves under
# a file-size limit, which must bring a message rather than end the program, and shows the
# support picture on a screen scaled by 2, where the sharp picture must be the one shown.
#   window_e2e.sh PATH_TO_MIVORA SCREENSHOT_PNG
set -euo pipefail
caption=${MIVORA_DISPLAY_NAME:?"the program's display name, which CTest gives"}

program=$1
screenshot=$2
source "$(dirname "$0")/x_session.sh"
start_x 2560x1600x24

mkdir "$work/home"
HOME="$work/home" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$program" &
pids+=($!)

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1)
[ -n "$window" ] || fail "no window captioned $caption"
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$size" = "976x603" ] || fail "window is $size, not 976x603"

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 712 16 # 生成题目
sleep 0.5
import -window "$window" "$screenshot"

# Ctrl+P shows the print preview of the sheet.
xdotool windowfocus --sync "$window"
xdotool key ctrl+p
preview=$(timeout 20 xdotool search --sync --onlyvisible --name '^打印预览$' | head -n 1)
[ -n "$preview" ] || fail "Ctrl+P opened no print preview"
sleep 1
import -window "$preview" "${screenshot%.png}-print-preview.png"
xdotool windowfocus --sync "$preview" key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^打印预览$' >/dev/null || break
    sleep 0.1
done

click 804 16 # 保存txt
problems="$work/home/Mivora题目.txt"
answers="$work/home/Mivora答案.txt"
for _ in $(seq 100); do [ -s "$problems" ] && [ -s "$answers" ] && break; sleep 0.05; done
[ -s "$problems" ] && [ -s "$answers" ] || fail "the sheet files were not saved in HOME"

entries=$(iconv -f GBK -t UTF-8 "$problems" | grep -o '=     ' | wc -l)
[ "$entries" -eq 100 ] || fail "problem file holds $entries problems, not 100"
iconv -f GBK -t UTF-8 "$problems" | head -c 4 | grep -q '^1：' || fail "problem file does not start with 1："
answerCount=$(iconv -f GBK -t UTF-8 "$answers" | grep -o '：(' | wc -l)
[ "$answerCount" -eq 100 ] || fail "answer file holds $answerCount answers, not 100"
[ "$(tail -c 6 "$problems" | od -An -tx1 | tr -d ' \n')" = "0d0a0d0a0d0a" ] ||
    fail "problem file does not end in three CR LF"

# 组卷 by keyboard alone: Ctrl+G, a grade's preset added from its menu, 生成 by its mnemonic; the
# paper's 20 + the preset's problems are shown and saved in the same format.
xdotool windowfocus --sync "$window"
xdotool key ctrl+g
composer=$(timeout 20 xdotool search --sync --onlyvisible --name '^组卷$' | head -n 1)
[ -n "$composer" ] || fail "Ctrl+G opened no 组卷 dialog"
sleep 0.5
xdotool windowfocus --sync "$composer" key alt+p
sleep 0.3
xdotool key Down Right
sleep 0.3
xdotool key Return
sleep 0.3
import -window "$composer" "${screenshot%.png}-compose.png"
xdotool key alt+g
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^组卷$' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^组卷$' >/dev/null && fail "生成 left the 组卷 dialog open"
rm "$problems" "$answers"
click 804 16 # 保存txt
for _ in $(seq 100); do [ -s "$problems" ] && [ -s "$answers" ] && break; sleep 0.05; done
entries=$(iconv -f GBK -t UTF-8 "$problems" | grep -o '=' | wc -l)
[ "$entries" -gt 20 ] || fail "the composed paper holds $entries problems, not the 20 and a preset's"
iconv -f GBK -t UTF-8 "$problems" | head -c 4 | grep -q '^1：' || fail "the paper does not start with 1："
answerCount=$(iconv -f GBK -t UTF-8 "$answers" | grep -o '：(' | wc -l)
[ "$answerCount" -eq "$entries" ] || fail "the paper has $entries problems but $answerCount answers"

stop_program "${pids[1]}" # the first program, so that every click reaches the second
mkdir "$work/limited"
(
    ulimit -f 1
    HOME="$work/limited" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" exec "$program"
) &
limited=$!
pids+=("$limited")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$limited" --name "^$caption\$" |
    head -n 1)
[ -n "$window" ] || fail "no window under the file-size limit"
sleep 0.3
click 712 16 # 生成题目
sleep 0.3
click 804 16 # 保存txt
boxes=0
for _ in $(seq 100); do
    boxes=$(xdotool search --onlyvisible --pid "$limited" --name "^$caption\$" | wc -l)
    [ "$boxes" -ge 2 ] && break
    sleep 0.05
done
kill -0 "$limited" 2>/dev/null || fail "the program ended when the file-size limit was hit"
[ "$boxes" -ge 2 ] || fail "no message box after a save over the file-size limit"
[ -z "$(ls -A "$work/limited")" ] || fail "the failed save left files: $(ls -lA "$work/limited")"

stop_program "$limited"
QT_SCALE_FACTOR=2 HOME="$work/home" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$program" &
scaled=$!
pids+=("$scaled")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$scaled" --name "^$caption\$" |
    head -n 1)
[ -n "$window" ] || fail "no window at scale factor 2"
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$size" = "1952x1206" ] || fail "window at scale factor 2 is $size, not 1952x1206"
sleep 0.3
click 1800 32 # 支持
sleep 0.5
import -window "$window" "$work/scaled.png"
decoded=$(zbarimg -q "$work/scaled.png" 2>/dev/null || true)
[ "$(grep -c '^QR-Code:' <<<"$decoded")" -eq 2 ] || fail "the codes at scale 2 do not decode: $decoded"
# The picture as shown, against the 2x picture itself; the 1x one enlarged differs by about 0.09.
convert "$work/scaled.png" -crop 1952x1140+0+64 +repage "$work/shown.png"
convert "$(dirname "$0")/../../resources/support@2x.jpg" -crop 1952x1140+0+0 +repage "$work/sharp.png"
difference=$({ compare -metric RMSE "$work/shown.png" "$work/sharp.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.01) }' ||
    fail "the picture at scale 2 is not the sharp one (difference $difference)"

echo "PASS: window found, generated, saved; a paper composed by keyboard and saved; a save over a size limit failed with a message;" \
    "the sharp picture shows at scale 2; screenshot at $screenshot"
