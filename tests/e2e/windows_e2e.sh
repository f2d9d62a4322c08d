#!/usr/bin/env bash
# Runs the Windows build under Wine, in a Wine prefix of its own, on an X server of its own:
# checks the code page 936 conversion through the real Windows API, then opens the window,
# checks its caption and size, types parameters, generates, saves, fails to save over a folder,
# shows the support picture and reads its codes; last, compares both files at c:\ byte for byte
# with what the Linux build saves after the same clicks.
# Then, on a drive C whose root refuses the user new files, installs with the setup program,
# saves into Documents, upgrades, and uninstalls.
#   windows_e2e.sh WINDOWS_BUNDLE GBK_PROBE_EXE LINUX_MIVORA SCREENSHOT_PNG SETUP_EXE
set -euo pipefail

bundle=$1
probe=$2
linux_program=$3
screenshot=$4
setup=$5
skip() {
    echo "SKIPPED: $*"
    exit 77
}
[ -f "$bundle/mivora.exe" ] && [ -f "$probe" ] ||
    skip "no Windows build at $bundle: run scripts/build_windows.sh, which unpacks Qt for Windows" \
        "from ../shared/windows or, without it, builds Qt from Debian's source (about 30 minutes)"
command -v wine >/dev/null || skip "wine is not installed (scripts/setup.sh installs it)"
[ -f "$setup" ] || fail "the Windows build has no setup program at $setup"
[ "$(id -u)" -eq 0 ] || skip "running Wine as the unprivileged user nobody needs root"

# The portable zip carries the licences too.
zipped=$(python3 -m zipfile -l "$bundle.zip")
for file in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    grep -q "/$file " <<<"$zipped" || { echo "FAIL: the zip lacks $file" >&2; exit 1; }
done

source "$(dirname "$0")/x_session.sh"
start_x
# Wine runs as an unprivileged user, as Windows users are: root would pass every file permission.
# That user owns a folder of its own for the prefix, its home (Wine's Documents and Desktop lead
# there) and copies of the programs.
chmod 755 "$work"
user_dir="$work/user"
mkdir -p "$user_dir/home"
cp -r "$bundle" "$user_dir/portable"
cp "$probe" "$user_dir/"
cp "$setup" "$user_dir/setup.exe"
chown -R nobody:nogroup "$user_dir"
bundle="$user_dir/portable"
probe="$user_dir/$(basename "$probe")"
export WINEPREFIX="$user_dir/prefix" WINEDEBUG=-all
# No Mono, no Gecko, and no desktop entries made for the shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
user_command=(setpriv --reuid=nobody --regid=nogroup --clear-groups
    env HOME="$user_dir/home" XDG_RUNTIME_DIR="$user_dir")
as_user() { "${user_command[@]}" "$@"; }
# Starts the mivora.exe in folder $1 as the user, in the background.
start_program_in() {
    (cd "$1" && exec "${user_command[@]}" wine mivora.exe) &
    pids+=($!)
}
cleanup_wine() {
    as_user wineserver -k 2>/dev/null || true
    # The server's socket folder sits in /tmp under the user's id, named inside by the prefix's
    # device and inode: remove exactly ours.
    if [ -d "$WINEPREFIX" ]; then
        local server
        server=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
        for folder in /tmp/.wine-*/"$server"; do
            [ -d "$folder" ] || continue
            rm -rf "$folder"
            rmdir "$(dirname "$folder")" 2>/dev/null || true
        done
    fi
    cleanup
}
trap cleanup_wine EXIT
as_user wine wineboot -i >/dev/null 2>&1 || fail "could not make a Wine prefix"

as_user env WINEPATH="$(as_user winepath -w "$bundle")" wine "$probe" || fail "the code page 936 conversion is wrong"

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

start_program_in "$bundle"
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
as_user wineserver -k

mkdir "$work/home"
HOME="$work/home" QT_QPA_PLATFORM=xcb "$linux_program" &
linux_pid=$!
pids+=($linux_pid)
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$linux_pid" --name '^Mivora生成器$' | head -n 1)
[ -n "$window" ] || fail "no Linux window"
use_window "$window"
wait_for_files "$work/home"

for file in Mivora题目.txt Mivora答案.txt; do
    cmp "$drive_c/$file" "$work/home/$file" || fail "$file differs between Windows and Linux"
done
entries=$(iconv -f GBK -t UTF-8 "$drive_c/Mivora题目.txt" | grep -o '[0-9]*\*[0-9]*=' | wc -l)
[ "$entries" -eq 37 ] || fail "the Windows problem file holds $entries multiplications, not 37"
kill "$linux_pid"
wait "$linux_pid" || true

# A standard account: the root of drive C takes no new files from the user. The setup program
# installs for the user alone, and the installed program saves the pair in Documents.
rm -f "$drive_c"/Mivora*.txt
chmod 555 "$drive_c"
as_user wine "$user_dir/setup.exe" /S || fail "the silent per-user install failed"
installed="$drive_c/users/nobody/AppData/Local/Programs/Mivora"
for file in mivora.exe Qt6Core.dll plugins/platforms/qwindows.dll qt.conf LICENSE.txt \
    THIRD-PARTY-NOTICES.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the install lacks $file"
done
shortcuts=("$drive_c/users/nobody/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Mivora生成器.lnk"
    "$drive_c/users/nobody/Desktop/Mivora生成器.lnk")
for shortcut in "${shortcuts[@]}"; do [ -f "$shortcut" ] || fail "no shortcut $shortcut"; done
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Mivora'
as_user wine reg export "$uninstall_key" 'C:\users\nobody\Temp\uninstall.reg' >/dev/null 2>&1 ||
    fail "no uninstall entry for the user"
entry=$(iconv -f UTF-16 -t UTF-8 "$drive_c/users/nobody/Temp/uninstall.reg" | tr -d '\r')
for value in '"DisplayName"="Mivora生成器"' '"DisplayVersion"="1.0.0"' '"Publisher"="Mivora"' \
    '"DisplayIcon"="C:\\users\\nobody\\AppData\\Local\\Programs\\Mivora\\mivora.exe"' \
    '"EstimatedSize"=dword:'; do
    grep -qF "$value" <<<"$entry" || fail "the uninstall entry lacks $value"
done

start_program_in "$installed"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Mivora生成器$' | head -n 1)
[ -n "$window" ] || fail "the installed program shows no window"
use_window "$window"
documents="$drive_c/users/nobody/Documents"
wait_for_files "$documents"
for file in Mivora题目.txt Mivora答案.txt; do
    cmp "$documents/$file" "$work/home/$file" || fail "$file in Documents differs from Linux's"
done
[ -z "$(find "$drive_c" -maxdepth 1 -name '*Mivora*')" ] || fail "the save left something at c:\\"
xdotool mousemove --window "$window" 300 300 click 1 key ctrl+a key ctrl+c
sleep 0.3
message=$(timeout 5 xclip -o -selection clipboard)
[ "$message" = '已保存到C:\users\nobody\Documents\Mivora题目.txt，Mivora答案.txt' ] ||
    fail "the panel says '$message' after a save into Documents"
import -window "$window" "${screenshot%.png}-documents.png"

# A running copy stops the setup program (silently: with an error code) before it replaces a file.
status=0
as_user wine "$user_dir/setup.exe" /S || status=$?
[ "$status" -eq 2 ] || fail "a setup over a running copy ended with $status, not 2"
as_user wineserver -k || true
as_user wine "$user_dir/setup.exe" /S || fail "a second install over the first failed"

as_user wine "$installed/uninstall.exe" /S || fail "the silent uninstall failed"
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 100); do [ -e "$installed" ] || break; sleep 0.1; done
[ ! -e "$installed" ] || fail "the uninstall left $(find "$installed" | head -n 3)"
for shortcut in "${shortcuts[@]}"; do [ ! -e "$shortcut" ] || fail "the uninstall left $shortcut"; done
! as_user wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall left its entry"
for file in Mivora题目.txt Mivora答案.txt; do
    cmp "$documents/$file" "$work/home/$file" || fail "the uninstall touched the saved $file"
done

echo "PASS: code page 936 through the Windows API; under Wine the window is 976x603 and saves" \
    "at c:\\ the same bytes as the Linux build; a standard account's save goes to Documents;" \
    "the setup program installs, upgrades and uninstalls per user; screenshot at $screenshot"
