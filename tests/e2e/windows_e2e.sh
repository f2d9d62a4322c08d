#!/usr/bin/env bash
# Runs the Windows build under Wine, in a Wine prefix of its own, on an X server of its own:
# checks the code page 936 conversion through the real Windows API and, where the build has
# grading, grading's libraries with a probe (tests/windows/grading_probe.cpp), and the gradebook
# with another (tests/windows/gradebook_probe.cpp); then opens the
# window, checks its caption and size, types parameters, generates, saves, fails to save over a
# folder, shows the support picture and reads its codes; last, compares both files at c:\ byte for
# byte with what the Linux build saves after the same clicks.
# Then, on a drive C whose root refuses the user new files, installs with the setup program,
# saves into Documents, upgrades, and uninstalls. Last, with a probe built here
# (tests/windows/window_probe.cpp), checks the print preview and the dialogs on a 1920x1080
# screen at 150 % and a 1366x768 one at 100 %, where PDF export starts, and a PDF made with
# stand-ins for the fonts Windows ships, Linux's fonts hidden.
# Where the build has grading and the gradebook, a page of a set printed for a class (made by
# NAMED_PHOTO, tests/grading/named_photo.cpp) is sent to the 批改 window through 手机上传 and must
# be filed under its pupil in the book in AppData.
#   windows_e2e.sh WINDOWS_BUNDLE GBK_PROBE_EXE LINUX_MIVORA SCREENSHOT_PNG SETUP_EXE \
#                  GRADING_PROBE_EXE GRADEBOOK_PROBE_EXE NAMED_PHOTO
# The program's name, version and publisher come from CTest, which has them from CMake.
set -euo pipefail
caption=${MIVORA_DISPLAY_NAME:?"the program's display name, which CTest gives"}
version=${MIVORA_VERSION:?"the program's version, which CTest gives"}
publisher=${MIVORA_ORGANIZATION:?"the program's publisher, which CTest gives"}

bundle=$1
probe=$2
linux_program=$3
screenshot=$4
setup=$5
grading_probe=$6
gradebook_probe=${7:-}
named_photo=${8:-}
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
[ -n "$gradebook_probe" ] && [ -f "$gradebook_probe" ] && cp "$gradebook_probe" "$user_dir/"
if [ -f "$grading_probe" ]; then
    cp "$grading_probe" "$user_dir/"
    cp -r "$(dirname "$0")/../fixtures/grading" "$user_dir/grading-fixtures"
fi
cp "$setup" "$user_dir/setup.exe"
chown -R nobody:nogroup "$user_dir"
bundle="$user_dir/portable"
probe="$user_dir/$(basename "$probe")"
export WINEPREFIX="$user_dir/prefix" WINEDEBUG=-all
# 手机上传 listens on this machine's own loopback only.
export MIVORA_UPLOAD_ADDRESS=127.0.0.1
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
if [ -n "$gradebook_probe" ] && [ -f "$gradebook_probe" ]; then
    (cd "$user_dir" && as_user env WINEPATH="$(as_user winepath -w "$bundle")" \
        wine "$(basename "$gradebook_probe")") || fail "the gradebook works otherwise on Windows"
fi
# The program's own book, with a set printed for 三(2)班 whose second copy is photographed.
book='C:\users\nobody\AppData\Roaming\Mivora\mivora\成绩册.sqlite'
filing=
if [ -n "$named_photo" ] && [ -x "$named_photo" ] && [ -f "$grading_probe" ] &&
    [ -n "$gradebook_probe" ] && [ -f "$gradebook_probe" ]; then
    QT_QPA_PLATFORM=offscreen "$named_photo" "$user_dir/named.jpg" "$user_dir/named.key" ||
        fail "no photographed page of a named set"
    chown nobody:nogroup "$user_dir/named.jpg" "$user_dir/named.key"
    (cd "$user_dir" && as_user env WINEPATH="$(as_user winepath -w "$bundle")" \
        wine "$(basename "$gradebook_probe")" --name-set "$book" named.key) ||
        fail "the set could not be recorded in the program's book"
    filing=yes
fi
if [ -f "$grading_probe" ]; then
    (cd "$user_dir" && as_user env WINEPATH="$(as_user winepath -w "$bundle")" \
        wine "$(basename "$grading_probe")" grading-fixtures) ||
        fail "grading reads otherwise on Windows"
    # The command line: a page without marks is named with its reason, in UTF-8, and the exit
    # code says a page was not graded.
    convert -size 800x1100 xc:white "$user_dir/white.png"
    chown nobody:nogroup "$user_dir/white.png"
    status=0
    (cd "$user_dir" && as_user wine portable/mivora.exe --grade white.png >"$work/grade-lines") ||
        status=$?
    [ "$status" -eq 1 ] || fail "mivora.exe --grade of a page without marks ended with $status"
    grep -q $'^white.png\t1\t这一页上找不到批改标记' "$work/grade-lines" ||
        fail "mivora.exe --grade printed: $(cat "$work/grade-lines")"
else
    echo "The Windows build has no grading (scripts/build_windows_grading.sh found no cache of its" \
        "libraries): its probe is left out"
fi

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
window=$(find_window 60 --onlyvisible --name "^$caption\$")
[ -n "$window" ] || fail "no window captioned $caption under Wine"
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
    boxes=$(xdotool search --onlyvisible --name "^$caption\$" | wc -l)
    [ "$boxes" -ge 2 ] && break
    sleep 0.1
done
[ "$boxes" -ge 2 ] || fail "no message box after a save that cannot replace the answer file"
cmp "$drive_c/Mivora题目.txt" "$work/Mivora题目.txt" || fail "the failed save changed the problem file"
[ -z "$(find "$drive_c" -maxdepth 1 -name '.Mivora*')" ] || fail "the failed save left a temporary file"
import -window root "${screenshot%.png}-save-failed.png"
box=$(xdotool search --onlyvisible --name "^$caption\$" | grep -vx "$window" | head -n 1)
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --name "^$caption\$" | wc -l)" -eq 1 ] && break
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
# 手机上传 under Wine: the 批改 window's QR code read off the screen, a page sent to the address
# it holds, and what the phone is told of it; 停止 closes the port.
if [ -f "$grading_probe" ]; then
    xdotool key --window "$window" ctrl+r 2>/dev/null
    grading=$(find_window 30 --onlyvisible --name '^批改$')
    [ -n "$grading" ] || fail "Ctrl+R opened no 批改 window under Wine"
    sleep 1
    xdotool key --window "$grading" alt+u 2>/dev/null
    address=
    for _ in $(seq 20); do
        import -window root "$work/upload-screen.png"
        address=$(zbarimg --quiet --raw "$work/upload-screen.png" 2>/dev/null |
                  grep '^http://127.0.0.1:' | head -n 1) || true
        [ -n "$address" ] && break
        sleep 0.5
    done
    [ -n "$address" ] || fail "手机上传 under Wine shows no code of an address on 127.0.0.1"
    token=${address##*t=}
    server=${address%%/\?*}
    # Sends photo $1 ($2 its type) as the phone's photo $3 and waits for the phone to be told
    # $4; what it was told is in $told.
    send_photo() {
        curl --silent --max-time 30 -H "Content-Type: $2" --data-binary @"$1" \
            "$server/photo?t=$token" | grep -q "\"number\":$3" ||
            fail "the Windows program took no photo $3"
        told=
        for _ in $(seq 300); do
            told=$(curl --silent --max-time 5 "$server/reports?t=$token") || true
            grep -q "$4" <<<"$told" && return
            sleep 0.2
        done
        fail "the phone was told under Wine: $told"
    }
    send_photo "$user_dir/white.png" image/png 1 '这一页上找不到批改标记'
    [ -z "$filing" ] || send_photo "$user_dir/named.jpg" image/jpeg 2 '得分'
    xdotool key --window "$grading" alt+t 2>/dev/null
    sleep 1
    if curl --silent --max-time 5 "$server/?t=$token" >/dev/null; then
        fail "the Windows program still serves after 停止"
    fi
    xdotool key --window "$grading" Escape 2>/dev/null
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^批改$' >/dev/null 2>&1 || break
        sleep 0.1
    done
fi
# 班级 under Wine: Ctrl+B opens the class window, on a new gradebook in the user's AppData.
if [ -n "$gradebook_probe" ] && [ -f "$gradebook_probe" ]; then
    xdotool key --window "$window" ctrl+b 2>/dev/null
    classes=$(find_window 30 --onlyvisible --name '^班级$')
    [ -n "$classes" ] || fail "Ctrl+B opened no 班级 window under Wine"
    sleep 1
    import -window "$classes" "${screenshot%.png}-classes.png"
    [ -f "$drive_c/users/nobody/AppData/Roaming/Mivora/mivora/成绩册.sqlite" ] ||
        fail "the 班级 window under Wine made no gradebook in AppData"
fi
as_user wineserver -k
if [ -n "$filing" ]; then
    (cd "$user_dir" && as_user env WINEPATH="$(as_user winepath -w "$bundle")" \
        wine "$(basename "$gradebook_probe")" --check-filed "$book") ||
        fail "the page graded under Wine was not filed under its pupil"
fi

mkdir "$work/home"
HOME="$work/home" QT_QPA_PLATFORM=xcb "$linux_program" &
linux_pid=$!
pids+=($linux_pid)
window=$(find_window 20 --onlyvisible --pid "$linux_pid" --name "^$caption\$")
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
temp="$drive_c/users/nobody/Temp"
local_programs="$drive_c/users/nobody/AppData/Local/Programs"
[ ! -e "$local_programs" ] || fail "the new Wine prefix already has $local_programs"
# Runs a Windows command line as a script would, unchanged: Wine would quote and escape it as an
# argument (and the setup program takes /D= unquoted), but not in a variable that cmd expands.
run_windows() { as_user env MIVORA_COMMAND="$1" wine cmd /d /c %MIVORA_COMMAND%; }
setup_windows=$(as_user winepath -w "$user_dir/setup.exe")
as_user wine "$user_dir/setup.exe" /S || fail "the silent per-user install failed"
installed="$local_programs/Mivora"
for file in mivora.exe Qt6Core.dll plugins/platforms/qwindows.dll qt.conf LICENSE.txt \
    THIRD-PARTY-NOTICES.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the install lacks $file"
done
start_menu="$drive_c/users/nobody/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$caption.lnk"
desktop="$drive_c/users/nobody/Desktop/$caption.lnk"
for shortcut in "$start_menu" "$desktop"; do [ -f "$shortcut" ] || fail "no shortcut $shortcut"; done
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Mivora'
as_user wine reg export "$uninstall_key" 'C:\users\nobody\Temp\uninstall.reg' >/dev/null 2>&1 ||
    fail "no uninstall entry for the user"
entry=$(iconv -f UTF-16 -t UTF-8 "$temp/uninstall.reg" | tr -d '\r')
rm "$temp/uninstall.reg"
for value in "\"DisplayName\"=\"$caption\"" "\"DisplayVersion\"=\"$version\"" \
    "\"Publisher\"=\"$publisher\"" \
    '"DisplayIcon"="C:\\users\\nobody\\AppData\\Local\\Programs\\Mivora\\mivora.exe"' \
    '"EstimatedSize"=dword:'; do
    grep -qF "$value" <<<"$entry" || fail "the uninstall entry lacks $value"
done
# The entry's quiet uninstall command line, as a script or a management tool runs it.
# (reg export writes UTF-16, where reg query's output would lose the Chinese.)
# A busy machine can make reg fail now and then: a key is missing only when it fails three times.
quiet_uninstall() {
    local attempt
    for attempt in 1 2 3; do
        if as_user wine reg export "$1" 'C:\users\nobody\Temp\entry.reg' /y >"$work/reg.log" 2>&1; then
            iconv -f UTF-16 -t UTF-8 "$temp/entry.reg" | tr -d '\r' |
                sed -n 's/^"QuietUninstallString"="\(.*\)"$/\1/p' | sed 's/\\\(.\)/\1/g'
            rm "$temp/entry.reg"
            return 0
        fi
        sleep "$attempt"
    done
}
quiet=$(quiet_uninstall "$uninstall_key")
[ -n "$quiet" ] || fail "the uninstall entry has no QuietUninstallString"

start_program_in "$installed"
window=$(find_window 60 --onlyvisible --name "^$caption\$")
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

# Every file of a folder with its checksum: equal lists, the same install.
fingerprint() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }
unchanged() {
    [ "$(fingerprint "$installed")" = "$before" ] || fail "$1 changed the install"
    [ ! -e "$installed/~setup" ] || fail "$1 left $installed/~setup"
}
before=$(fingerprint "$installed")
# A silent setup program looks for a running copy only when it comes to the files, so a copy
# that runs by then is one started between its start and the file work: it stops with code 2
# and replaces nothing.
status=0
as_user wine "$user_dir/setup.exe" /S || status=$?
[ "$status" -eq 2 ] || fail "a setup over a running copy ended with $status, not 2"
unchanged "a setup over a running copy"
# So does the uninstaller, and its quiet command waits for it and returns that code.
status=0
run_windows "$quiet" || status=$?
[ "$status" -eq 2 ] || fail "the quiet uninstall of a running copy ended with $status, not 2"
unchanged "an uninstall of a running copy"
for shortcut in "$start_menu" "$desktop"; do
    [ -f "$shortcut" ] || fail "an uninstall of a running copy removed $shortcut"
done
[ -n "$(quiet_uninstall "$uninstall_key")" ] || fail "an uninstall of a running copy removed its entry"
as_user wineserver -k || true

# An upgrade that cannot replace a file (here one that the user may not move) puts back every
# file it had already replaced: the licence, first in the list, keeps a mark made here.
echo "old version" >>"$installed/LICENSE.txt"
chown root:root "$installed/plugins/imageformats"
before=$(fingerprint "$installed")
status=0
as_user wine "$user_dir/setup.exe" /S /NODESKTOP || status=$?
[ "$status" -eq 3 ] || fail "an upgrade that cannot replace a file ended with $status, not 3"
unchanged "an upgrade that could not replace a file"
chown nobody:nogroup "$installed/plugins/imageformats"
as_user wine "$user_dir/setup.exe" /S /NODESKTOP || fail "an upgrade with /NODESKTOP failed"
cmp -s "$installed/LICENSE.txt" "$bundle/LICENSE.txt" || fail "the upgrade did not replace LICENSE.txt"
[ -f "$start_menu" ] || fail "the upgrade removed the Start-menu shortcut"
[ ! -e "$desktop" ] || fail "an install with /NODESKTOP kept the desktop shortcut"
# The wizard offers the desktop box as the last install left it: Enter through its pages (the
# licence's button is 我接受(&I)) installs without the shortcut; Space unticks “run” at the end.
written=$(stat -c %y "$installed/uninstall.exe")
(exec "${user_command[@]}" wine "$user_dir/setup.exe") &
setup_pid=$!
pids+=($setup_pid)
wizard=$(find_window 60 --onlyvisible --name "^$caption 安装\$")
[ -n "$wizard" ] || fail "the setup program shows no wizard"
for key in Return alt+i Return Return Return; do
    sleep 0.5
    xdotool key --window "$wizard" "$key"
done
for _ in $(seq 100); do
    [ "$(stat -c %y "$installed/uninstall.exe" 2>/dev/null)" != "$written" ] && break
    sleep 0.1
done
sleep 1
xdotool key --window "$wizard" space Return
for _ in $(seq 50); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$setup_pid" 2>/dev/null || fail "the wizard is still open after its last page"
wait "$setup_pid" || fail "the wizard's reinstall failed"
[ ! -e "$desktop" ] || fail "the wizard's reinstall forgot the unticked desktop box"
[ -f "$start_menu" ] && [ -f "$installed/mivora.exe" ] || fail "the wizard's reinstall is incomplete"

# An uninstall that cannot remove a file says so with code 3 and keeps its entry for another try.
chown root:root "$installed/plugins/imageformats"
status=0
run_windows "$quiet" || status=$?
[ "$status" -eq 3 ] || fail "an uninstall that cannot remove a file ended with $status, not 3"
[ -f "$installed/uninstall.exe" ] && [ -n "$(quiet_uninstall "$uninstall_key")" ] ||
    fail "an uninstall that could not remove a file removed its uninstaller or entry"
chown nobody:nogroup "$installed/plugins/imageformats"

# The quiet uninstall returns when the program's files, shortcuts and entry are gone; the
# uninstaller itself, which Wine (unlike Windows) does not let leave its folder while it runs,
# goes a moment later with the folders that the install made (Programs too). The saved sheets
# stay, and the uninstaller's temporary folder goes.
gone_soon() {
    for _ in $(seq 100); do [ -e "$1" ] || return 0; sleep 0.1; done
    fail "the uninstall left $(find "$1" | head -n 3)"
}
run_windows "$quiet" || fail "the quiet uninstall failed"
left=$(find "$local_programs" -type f ! -path "$installed/uninstall.exe" 2>/dev/null)
[ -z "$left" ] || fail "the uninstall reported success and left $(head -n 3 <<<"$left")"
for shortcut in "$start_menu" "$desktop"; do [ ! -e "$shortcut" ] || fail "the uninstall left $shortcut"; done
[ -z "$(quiet_uninstall "$uninstall_key")" ] || fail "the uninstall left its entry"
gone_soon "$local_programs"
for file in Mivora题目.txt Mivora答案.txt; do
    cmp "$documents/$file" "$work/home/$file" || fail "the uninstall touched the saved $file"
done
temporary() { find "$temp" -maxdepth 1 \( -name 'ns*.tmp' -o -name '~nsu*.tmp' \); }
for _ in $(seq 50); do [ -z "$(temporary)" ] && break; sleep 0.1; done
[ -z "$(temporary)" ] || fail "the uninstall left $(temporary)"

# Wine's user is an administrator: an install for every account, into a folder with a space
# whose parent the install makes, given unquoted after /D= as a script writes it.
run_windows "$setup_windows /S /ALLUSERS /D=C:\\Program Files\\学校 软件\\Mivora" ||
    fail "the silent install for all users failed"
school="$drive_c/Program Files/学校 软件"
[ -f "$school/Mivora/mivora.exe" ] && [ -f "$school/Mivora/plugins/platforms/qwindows.dll" ] ||
    fail "the install for all users is not in $school/Mivora"
everyone=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$caption.lnk"
    "$drive_c/users/Public/Desktop/$caption.lnk")
for shortcut in "${everyone[@]}"; do [ -f "$shortcut" ] || fail "no shortcut $shortcut for all users"; done
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Mivora'
quiet=$(quiet_uninstall "$machine_key")
[ "$quiet" = '"C:\Program Files\学校 软件\Mivora\uninstall.exe" /S _?=C:\Program Files\学校 软件\Mivora' ] ||
    fail "the entry for all users has the quiet uninstall '$quiet' ($(cat "$work/reg.log"))"
[ -z "$(quiet_uninstall "$uninstall_key")" ] || fail "the install for all users made a per-user entry"
run_windows "$quiet" || fail "the quiet uninstall for all users failed"
gone_soon "$school"
for shortcut in "${everyone[@]}"; do [ ! -e "$shortcut" ] || fail "the uninstall left $shortcut"; done
[ -z "$(quiet_uninstall "$machine_key")" ] || fail "the uninstall for all users left its entry"

# Without _?= the uninstaller goes on as NSIS's copy in %TEMP%\~nsu*.tmp and the command ends at
# once; the copy's folder goes too.
as_user wine "$user_dir/setup.exe" /S || fail "the last install failed"
as_user wine "$installed/uninstall.exe" /S || fail "the uninstall without _?= failed"
gone_soon "$local_programs"
for _ in $(seq 50); do [ -z "$(temporary)" ] && break; sleep 0.1; done
[ -z "$(temporary)" ] || fail "the uninstall without _?= left $(temporary)"

# The print preview on a large screen at 150 % and on a small one at 100 %, each the work area of
# a Wine desktop without a taskbar, seen from Windows by a probe: it opens inside, can be resized
# and maximised, and keeps its size between runs; the other dialogs open inside too.
here=$(cd "$(dirname "$0")" && pwd)
probe_exe="$user_dir/window_probe.exe"
x86_64-w64-mingw32-g++-posix -O1 -municode -static -o "$probe_exe" "$here/../windows/window_probe.cpp" \
    -luser32 || fail "could not build the window probe"
windows_of() { as_program_user wine "$probe_exe" "$@" | tr -d '\r'; } # its lines end in CR LF
# Fails unless every window line in $2 lies within its work area.
inside() {
    local what=$1 lines=$2 x y w h wx wy ww wh
    [ -n "$lines" ] || fail "no $what"
    while read -r _ x y w h _ wx wy ww wh _; do
        [ "$x" -ge "$wx" ] && [ "$y" -ge "$wy" ] && [ $((x + w)) -le $((wx + ww)) ] &&
            [ $((y + h)) -le $((wy + wh)) ] || fail "$what: $lines"
    done <<<"$lines"
}
# A screen of the size given at the DPI given, a fresh start of the portable program on it, and
# a sheet generated ($3 and $4: the generate button at that scale).
# Wine's services start with the first program and keep its environment: every program of a
# session runs in the same one.
program_environment=()
as_program_user() { as_user env "${program_environment[@]}" "$@"; }
program=
start_on_screen() {
    as_user wineserver -k || true
    rm -f "$work/display"
    start_x "$1x24"
    as_program_user wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f >/dev/null
    (cd "$bundle" && exec "${user_command[@]}" env "${program_environment[@]}" wine mivora.exe) &
    program=$!
    pids+=($program)
    window=$(find_window 60 --onlyvisible --name "^$caption\$")
    [ -n "$window" ] || fail "no window on the $1 screen"
    sleep 0.5
    xdotool mousemove --window "$window" "$3" "$4" click 1
    sleep 0.5
}
# Ends the program as its close button does, so that it keeps its settings.
close_program() {
    windows_of "$caption" close >/dev/null
    for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || return 0; sleep 0.1; done
    fail "the program did not end when its window was closed"
}
open_preview() {
    xdotool key --window "$window" ctrl+p 2>/dev/null
    preview=$(find_window 20 --onlyvisible --name '^打印预览$')
    [ -n "$preview" ] || fail "Ctrl+P opened no print preview"
}
close_dialog() {
    xdotool key --window "$1" Escape 2>/dev/null
    for _ in $(seq 50); do xdotool search --onlyvisible --name "^$2\$" >/dev/null || return 0; sleep 0.1; done
    fail "Esc left $2 open"
}
start_on_screen 1920x1080 144 1068 24
open_preview
shown=$(windows_of 打印预览)
inside "the print preview at 150 %" "$shown"
read -r _ _ _ _ _ _ _ _ _ _ _ dpi _ resizable _ maximizable _ <<<"$shown"
[ "$dpi" = 144 ] || fail "the screen at 150 % has $dpi dots per inch for the program, not 144"
[ "$resizable$maximizable" = 11 ] || fail "the print preview cannot be resized or maximised: $shown"
shown=$(windows_of 打印预览 maximize)
read -r _ x y w h _ wx wy ww wh _ _ _ _ _ _ _ maximized <<<"$shown"
[ "$maximized" = 1 ] && [ "$x" -le "$wx" ] && [ "$y" -le "$wy" ] && [ $((x + w)) -ge $((wx + ww)) ] &&
    [ $((y + h)) -ge $((wy + wh)) ] || fail "the maximised print preview does not fill the screen: $shown"
windows_of 打印预览 restore >/dev/null
shown=$(windows_of 打印预览 size 1700 1000)
[ "$(cut -d' ' -f4,5 <<<"$shown")" = "1700 1000" ] || fail "the print preview took no new size: $shown"
close_dialog "$preview" 打印预览
xdotool key --window "$window" ctrl+o 2>/dev/null
inside "the 出题选项 dialog at 150 %" "$(windows_of 出题选项)"
close_dialog "$(xdotool search --onlyvisible --name '^出题选项$' | head -n 1)" 出题选项
# 组卷 at 150 %: inside the screen, with its presets by grade (one added by keyboard from its menu
# makes the paper longer than the 20 problems of the group it starts with), and 生成 fills the panel.
xdotool key --window "$window" ctrl+g 2>/dev/null
composer=$(find_window 20 --onlyvisible --name '^组卷$')
[ -n "$composer" ] || fail "Ctrl+G opened no 组卷 dialog"
inside "the 组卷 dialog at 150 %" "$(windows_of 组卷)"
xdotool key --window "$composer" alt+p 2>/dev/null
sleep 0.5
xdotool key Down Right
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key --window "$composer" alt+g 2>/dev/null
for _ in $(seq 50); do xdotool search --onlyvisible --name '^组卷$' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^组卷$' >/dev/null && fail "生成 left the 组卷 dialog open"
xdotool mousemove --window "$window" 300 300 click 1 key ctrl+a key ctrl+c
sleep 0.3
composed=$(timeout 5 xclip -o -selection clipboard | grep -o '=' | wc -l)
[ "$composed" -gt 20 ] || fail "the composed paper holds $composed problems, not 20 and a preset's"
# An empty field makes a message box.
xdotool mousemove --window "$window" 420 25 click 1 key ctrl+a BackSpace
xdotool mousemove --window "$window" 1068 24 click 1
for _ in $(seq 50); do
    shown=$(windows_of "$caption")
    [ "$(wc -l <<<"$shown")" -eq 2 ] && break
    sleep 0.1
done
[ "$(wc -l <<<"$shown")" -eq 2 ] || fail "no message box for an empty field: $shown"
inside "the message box at 150 %" "$shown"
import -window root "${screenshot%.png}-150.png"
# The small screen at 100 %: the size kept on the large screen (1700x1000) opens within it.
start_on_screen 1366x768 96 712 16
open_preview
inside "the print preview on 1366x768, last 1700x1000 at 150 %" "$(windows_of 打印预览)"
windows_of 打印预览 size 900 600 >/dev/null

# PDF export starts in Documents, then in the folder last used, also in the next run. A name
# alone, entered in the save dialog, saves in the folder that the dialog shows. (Wine's
# Documents, like its Desktop, leads to the home folder: here it is a folder of its own.)
rm "$documents"
mkdir "$documents" "$drive_c/class"
chown nobody:nogroup "$documents" "$drive_c/class"
# Presses 导出PDF in the preview and enters $1 as the file's name; waits for $2.
export_as() {
    local dialog=
    for _ in 1 2 3; do
        xdotool key --window "$preview" alt+e 2>/dev/null
        dialog=$(find_window 5 --onlyvisible --name '^导出PDF$') || true
        [ -n "$dialog" ] && break
    done
    [ -n "$dialog" ] || fail "导出PDF in the preview opened no save dialog"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 0.5
    xdotool key End shift+Home Delete
    xdotool type --delay 20 "$1"
    xdotool key Return
    for _ in $(seq 100); do [ -s "$2" ] && return; sleep 0.1; done
    fail "the export named $1 did not write $2: $(find "$drive_c/users/nobody" "$drive_c/class" -name '*.pdf')"
}
export_as first.pdf "$documents/first.pdf"
export_as 'C:\class\second.pdf' "$drive_c/class/second.pdf"
export_as third.pdf "$drive_c/class/third.pdf"
close_dialog "$preview" 打印预览
close_program

# The paper with the fonts Windows ships: Wine's fonts from Linux are hidden (its own fontconfig
# sees one folder, and the fonts that earlier runs found are dropped from its registry), and
# copies of WenQuanYi Micro Hei stand in as Microsoft YaHei and Consolas. The PDF embeds them,
# and its text is every character of the sheet, as Linux writes it. In this run the preview has
# the size it was left at, and the export starts in the folder last used.
fonts=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
windows_fonts=0
if [ ! -f "$fonts" ] || ! /usr/bin/python3 -c 'import fontTools' 2>/dev/null; then
    echo "skipped: the PDF with Windows' fonts needs fonts-wqy-microhei and python3-fonttools"
else
    windows_fonts=1
    mkdir "$work/fonts"
    /usr/bin/python3 "$here/windows_fonts.py" "$fonts" "$work/fonts"
    cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$work/fonts</dir><cachedir>$work/fonts/cache</cachedir></fontconfig>
EOF
    chown -R nobody:nogroup "$work/fonts" "$work/fonts.conf"
    as_user wineserver -k || true
    program_environment=(FONTCONFIG_FILE="$work/fonts.conf")
    {
        printf 'Windows Registry Editor Version 5.00\n\n'
        printf '[-HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\External Fonts]\n\n'
        for key in 'Windows NT' Windows; do
            fonts_key="HKEY_LOCAL_MACHINE\\Software\\Microsoft\\$key\\CurrentVersion\\Fonts"
            as_program_user wine reg export "$fonts_key" 'C:\users\nobody\Temp\fonts.reg' /y >/dev/null 2>&1 ||
                fail "could not read Wine's registry of fonts"
            printf '[%s]\n' "$fonts_key"
            iconv -f UTF-16 -t UTF-8 "$temp/fonts.reg" | tr -d '\r' | sed -n 's/^\("[^"]*"\)="Z:.*/\1=-/p'
            echo
        done
    } >"$work/fonts.reg"
    { printf '\xff\xfe'; sed 's/$/\r/' "$work/fonts.reg" | iconv -f UTF-8 -t UTF-16LE; } >"$temp/fonts.reg"
    as_program_user wine reg import 'C:\users\nobody\Temp\fonts.reg' >/dev/null 2>&1 ||
        fail "could not drop Linux's fonts from Wine's registry"
fi
start_on_screen 1366x768 96 712 16 # the default sheet: a hundred additions
open_preview
shown=$(windows_of 打印预览)
inside "the print preview on 1366x768" "$shown"
read -r _ _ _ w h _ <<<"$shown"
[ "$w $h" = "900 600" ] || fail "the print preview did not keep its size of 900x600: $shown"
export_as fonts.pdf "$drive_c/class/fonts.pdf"
if [ "$windows_fonts" -eq 1 ]; then
    embedded=$(pdffonts "$drive_c/class/fonts.pdf" | tail -n +3)
    [ "$(awk '{print $1, $(NF-4)}' <<<"$embedded")" = "MicrosoftYaHeiRegular yes" ] ||
        fail "the PDF with Windows' fonts embeds other fonts than Microsoft YaHei: $embedded"
    pdftotext -raw "$drive_c/class/fonts.pdf" "$work/fonts.txt"
    cmp "$work/fonts.txt" "$here/../fixtures/addition-default/pdf.txt" ||
        fail "the text of the PDF with Windows' fonts is not Linux's"
    # 竖式 figures in Consolas: each problem, then each answer, in order.
    xdotool key --window "$preview" alt+x Down 2>/dev/null
    sleep 0.5
    export_as vertical.pdf "$drive_c/class/vertical.pdf"
    embedded=$(pdffonts "$drive_c/class/vertical.pdf" | tail -n +3)
    [ "$(awk '{print $1, $(NF-4)}' <<<"$embedded" | sort | tr '\n' ' ')" = \
        "ConsolasRegular yes MicrosoftYaHeiRegular yes " ] ||
        fail "the 竖式 PDF with Windows' fonts does not embed Consolas and Microsoft YaHei: $embedded"
    text=$(pdftotext -raw "$drive_c/class/vertical.pdf" - | tr -d ' \n')
    for entry in $(grep -o '[0-9]*: [0-9]*+[0-9]*=\|[0-9]*: [0-9]*' "$here/../fixtures/addition-default/pdf.txt" |
        tr -d ' ='); do
        rest=${text#*"$entry"}
        [ "$rest" != "$text" ] || fail "the 竖式 PDF with Windows' fonts lacks $entry where expected"
        text=$rest
    done
fi

echo "PASS: code page 936 through the Windows API; under Wine the window is 976x603 and saves" \
    "at c:\\ the same bytes as the Linux build; a standard account's save goes to Documents;" \
    "the setup program installs, upgrades or leaves the old version whole, and uninstalls, per" \
    "user and for all users, stopping with its code at a running copy; the print preview fits" \
    "1920x1080 at 150 % and 1366x768, is resized, maximised and keeps its size; PDF export" \
    "starts in Documents, then in the folder last used${filing:+; a photo of a named set sent by}" \
    "${filing:+手机上传 is graded and filed under its pupil}; screenshot at $screenshot"
