#!/usr/bin/env bash
# Runs the Windows build under Wine, in a Wine prefix of its own, on an X server of its own:
# checks the code page 936 conversion through the real Windows API, then opens the window,
# checks its caption and size, types parameters, generates, saves, fails to save over a folder,
# shows the support picture and reads its codes; last, compares both files at c:\ byte for byte
# with what the Linux build saves after the same clicks.
#   windows_e2e.sh WINDOWS_BUNDLE GBK_PROBE_EXE LINUX_MIVORA SCREENSHOT_PNG
set -euo pipefail

bundle=$1
probe=$2
linux_program=$3
screenshot=$4
skip() {
    echo "SKIPPED: $*"
    exit 77
}
[ -f "$bundle/mivora.exe" ] && [ -f "$probe" ] ||
    skip "no Windows build at $bundle: run scripts/build_windows.sh, which unpacks Qt for Windows" \
        "from ../shared/windows or, without it, builds Qt from Debian's source (about 30 minutes)"
command -v wine >/dev/null || skip "wine is not installed (scripts/setup.sh installs it)"

source "$(dirname "$0")/x_session.sh"
start_x
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
export XDG_RUNTIME_DIR="$work"
cleanup_wine() {
    wineserver -k 2>/dev/null || true
    # The server's socket folder sits in /tmp under a random name, named inside by the prefix's
    # device and inode: remove exactly ours.
    if [ -d "$WINEPREFIX" ]; then
        local server
        server=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
        for folder in /tmp/wine-*/"$server"; do
            [ -d "$folder" ] || continue
            rm -rf "$folder"
            rmdir "$(dirname "$folder")" 2>/dev/null || true
        done
    fi
    cleanup
}
trap cleanup_wine EXIT
wine wineboot -i >/dev/null 2>&1 || fail "could not make a Wine prefix"

WINEPATH=$(winepath -w "$bundle") wine "$probe" || fail "the code page 936 conversion is wrong"

# The same clicks in both builds: ×, result range 50, operand range 20, 37 problems, generate,
# save.
use_window() {
    local window=$1
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
    field() {
        click "$1" 17
        xdotool key ctrl+a
        xdotool type --delay 50 "$2"
    }
    sleep 0.5
    click 120 16 # ×
    field 280 50
    field 512 20
    field 640 37
    click 712 16 # 生成题目
    sleep 0.5
    click 804 16 # 保存txt
}
wait_for_files() {
    for _ in $(seq 100); do [ -s "$1/Mivora题目.txt" ] && [ -s "$1/Mivora答案.txt" ] && return; sleep 0.1; done
    fail "no sheet files in $1"
}

(cd "$bundle" && exec wine mivora.exe) &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Mivora生成器$' | head -n 1)
[ -n "$window" ] || fail "no window captioned Mivora生成器 under Wine"
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$size" = "976x603" ] || fail "the window under Wine is $size, not 976x603"
use_window "$window"
drive_c="$WINEPREFIX/drive_c"
wait_for_files "$drive_c"
sleep 0.3
import -window "$window" "$screenshot"
# A failed save keeps the pair: with a folder where the answer file was, the problem file stays
# as it is, a box says why, and nothing is left behind.
cp "$drive_c/Mivora题目.txt" "$drive_c/Mivora答案.txt" "$work/"
rm "$drive_c/Mivora答案.txt"
mkdir "$drive_c/Mivora答案.txt"
xdotool mousemove --window "$window" 804 16 click 1 # 保存txt
boxes=0
for _ in $(seq 100); do
    boxes=$(xdotool search --onlyvisible --name '^Mivora生成器$' | wc -l)
    [ "$boxes" -ge 2 ] && break
    sleep 0.1
done
[ "$boxes" -ge 2 ] || fail "no message box after a save that cannot replace the answer file"
cmp "$drive_c/Mivora题目.txt" "$work/Mivora题目.txt" || fail "the failed save changed the problem file"
[ -z "$(find "$drive_c" -maxdepth 1 -name '.Mivora*')" ] || fail "the failed save left a temporary file"
import -window root "${screenshot%.png}-save-failed.png"
box=$(xdotool search --onlyvisible --name '^Mivora生成器$' | grep -vx "$window" | head -n 1)
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --name '^Mivora生成器$' | wc -l)" -eq 1 ] && break
    sleep 0.1
done
rmdir "$drive_c/Mivora答案.txt"
cp "$work/Mivora答案.txt" "$drive_c/"
# The support picture needs the JPEG plugin that the bundle's qt.conf points Qt to.
xdotool mousemove --window "$window" 900 16 click 1
sleep 0.5
import -window "$window" "${screenshot%.png}-picture.png"
codes=$(zbarimg -q "${screenshot%.png}-picture.png" 2>/dev/null | grep -c '^QR-Code:' || true)
[ "$codes" -eq 2 ] || fail "the support picture under Wine shows $codes readable codes, not 2"
wineserver -k

mkdir "$work/home"
HOME="$work/home" QT_QPA_PLATFORM=xcb "$linux_program" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$!" --name '^Mivora生成器$' | head -n 1)
[ -n "$window" ] || fail "no Linux window"
use_window "$window"
wait_for_files "$work/home"

for file in Mivora题目.txt Mivora答案.txt; do
    cmp "$drive_c/$file" "$work/home/$file" || fail "$file differs between Windows and Linux"
done
entries=$(iconv -f GBK -t UTF-8 "$drive_c/Mivora题目.txt" | grep -o '[0-9]*\*[0-9]*=' | wc -l)
[ "$entries" -eq 37 ] || fail "the Windows problem file holds $entries multiplications, not 37"
echo "PASS: code page 936 through the Windows API; under Wine the window is 976x603 and saves" \
    "at c:\\ the same bytes as the Linux build; screenshot at $screenshot"
