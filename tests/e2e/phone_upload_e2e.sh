#!/usr/bin/env bash
# 手机上传 on the real program: in the 批改 window, 手机上传 by its mnemonic; the QR code read off
# the screen; Debian's Chromium, headless at a phone's size, opens the address it holds and
# sends three photos from the album (phone_upload_e2e.py): the default sheet's exported page, a
# white page and a text file named as a photo, and sees the first graded, the second without
# marks, the third refused; 停止 closes the port. Traffic to 127.0.0.1 only. Leaves pictures of
# the phone's page and of the window.
#   phone_upload_e2e.sh PATH_TO_MIVORA PICTURE_PREFIX
set -euo pipefail
caption=${MIVORA_DISPLAY_NAME:?"the program's display name, which CTest gives"}
program=$1
pictures=$2
here=$(dirname "$0")
for tool in /usr/bin/chromium /usr/bin/chromedriver zbarimg import; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/setup.sh --tests installs it)"
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import selenium' 2>/dev/null; then
    echo "SKIPPED: python3-selenium is not installed (scripts/setup.sh --tests installs it)"
    exit 77
fi
source "$here/x_session.sh"
source "$here/exported_page.sh"
start_x 1600x1200x24

mkdir "$work/home"
export HOME="$work/home" XDG_RUNTIME_DIR="$work" MIVORA_UPLOAD_ADDRESS=127.0.0.1
QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1)
[ -n "$window" ] || fail "no window captioned $caption"
export_default_page "$window"
convert -size 1654x2339 xc:white "$work/white.png"
echo "不是照片" >"$work/notes.jpg"

xdotool windowfocus --sync "$window" key ctrl+r
grading=$(timeout 20 xdotool search --sync --onlyvisible --name '^批改$' | head -n 1)
[ -n "$grading" ] || fail "Ctrl+R opened no 批改 window"
sleep 0.5
xdotool windowfocus --sync "$grading" key alt+u
sleep 1
import -window root "$work/screen.png"
address=$(zbarimg --quiet --raw "$work/screen.png" | head -n 1)
case $address in
http://127.0.0.1:*/\?t=*) ;;
*) fail "the window's QR code reads: $address" ;;
esac

/usr/bin/python3 "$here/phone_upload_e2e.py" "$address" "$pictures-phone.png" \
    "$work/scan.png:得分 0（对 0 题，共 100 题" \
    "$work/white.png:这一页上找不到批改标记" \
    "$work/notes.jpg:只能上传 JPEG 或 PNG 照片"
import -window "$grading" "$pictures-window.png"

xdotool windowfocus --sync "$grading" key alt+t
sleep 0.5
if curl --silent --max-time 5 "$address" >/dev/null; then
    fail "the server still answers after 停止"
fi
echo "PASS: photos sent from the phone's page graded in the window; 停止 closed the port"
