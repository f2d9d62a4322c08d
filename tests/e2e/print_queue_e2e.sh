#!/usr/bin/env bash
# Prints a sheet through a real print queue: a CUPS scheduler of the test's own (its own
# configuration, socket and spool, in a private mount namespace where /etc/cups is the test's
# folder, so that neither the system's scheduler nor its cups-pdf settings are touched) with a
# cups-pdf virtual printer. The sheet is printed twice: by print_sheet through QPrinter, and by
# the real program as a user does it (Ctrl+P, the preview's print button, the print dialog's
# Enter) on an X server of the test's own; and a class set of three 竖式 sheets by print_sheet.
# Every PDF that comes out of the queue is compared with the program's own PDF of the same pages.
#   print_queue_e2e.sh PATH_TO_PRINT_SHEET PATH_TO_MIVORA
set -euo pipefail
caption=${MIVORA_DISPLAY_NAME:?"the program's display name, which CTest gives"}

print_sheet=$1
program=$2
skip() {
    echo "SKIPPED: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "a private CUPS scheduler with cups-pdf needs root"
for tool in cupsd lpadmin lpstat pdftotext pdfinfo unshare; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh installs it)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "printer-driver-cups-pdf is not installed"

source "$(dirname "$0")/x_session.sh"
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/log/error_log" ] && tail -n 20 "$work/log/error_log" >&2
    exit 1
}

mkdir -p "$work"/{etc/ppd,spool,cache,state,tmp,log,out}
chmod 0755 "$work" "$work/out"
chmod 1777 "$work/tmp" # the filters run as the unprivileged lp
socket="$work/cups.sock"
cat >"$work/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot /etc/cups
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
FileDevice No
CONF
cat >"$work/etc/cups-pdf.conf" <<CONF
Out $work/out
AnonDirName $work/out
Spool $work/spool
Log $work/log
Grp root
CONF

unshare --mount --propagation private bash -c \
    "mount --bind '$work/etc' /etc/cups && exec cupsd -f -c /etc/cups/cupsd.conf -s /etc/cups/cups-files.conf" \
    2>"$work/log/start" &
pids+=($!)
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || skip "the private CUPS scheduler did not start: $(cat "$work/log/start")"
export CUPS_SERVER=$socket

lpadmin -p mivora-test -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ||
    fail "could not add the cups-pdf queue"
lpadmin -d mivora-test

# Waits for the next PDF out of the queue and moves it to $1.
take_printout() {
    local pdf=
    for _ in $(seq 300); do
        pdf=$(find "$work/out" -name '*.pdf' -size +1k | head -n 1)
        [ -n "$pdf" ] && ! lpstat -o mivora-test | grep -q . && break
        sleep 0.2
    done
    [ -n "$pdf" ] || fail "no PDF came out of the queue for $1"
    mv "$pdf" "$work/$1.pdf"
}

# cups-pdf prints through PostScript, which turns the text into pictures of glyphs; so a
# printout is compared with the program's own PDF of the sheet page by page, as an eye would:
# each page cropped to its content (the printer's margins differ), scaled and blurred alike.
pages_of() {
    pdftoppm -r 40 -gray "$work/$1.pdf" "$work/$1" 2>/dev/null
    for page in "$work/$1"-*.pgm; do
        convert "$page" -trim +repage -resize '200x280!' -blur 0x1 "${page%.pgm}.png"
    done
}
difference() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'; }
# Compares the printout $1 with the program's own PDF $2 of the same pages: each page must be
# close to its own page and much further from its neighbour (problems beside answers).
check_printout() {
    local pages expected
    pages=$(pdfinfo "$work/$1.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    expected=$(pdfinfo "$work/$2.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    [ "$pages" -eq "$expected" ] || fail "the printout by $1 has $pages pages, not $expected"
    pdfinfo "$work/$1.pdf" 2>/dev/null | grep -q 'A4' || fail "the printout by $1 is not A4"
    pages_of "$1"
    for ((page = 1; page <= pages; ++page)); do
        local neighbour=$((page % 2 == 1 ? page + 1 : page - 1))
        same=$(difference "$work/$1-$page.png" "$work/$2-$page.png")
        other=$(difference "$work/$1-$page.png" "$work/$2-$neighbour.png")
        echo "$1, page $page: differs from the program's PDF by $same, from page $neighbour by $other"
        awk -v s="$same" -v o="$other" 'BEGIN { exit !(s < 0.04 && s * 3 < o) }' ||
            fail "page $page of the printout by $1 does not match the sheet"
    done
}

"$print_sheet" mivora-test "$work/own.pdf" || fail "print_sheet could not print ($?)"
pages_of own
take_printout print_sheet
check_printout print_sheet own

# A class set of three 竖式 sheets, each followed by its answers.
"$print_sheet" mivora-test "$work/own-set.pdf" vertical-set || fail "print_sheet could not print a set"
pages_of own-set
take_printout print_sheet-set
check_printout print_sheet-set own-set

# The same sheet from the real program: its first sheet after start is the default one. Its
# pages here are compared without grading marks, turned off as a teacher turns them off; the
# grading tests print and read them.
start_x 1600x1200x24
mkdir -p "$work/.config/Mivora"
printf '[paper]\ngradingMarks=false\n' >"$work/.config/Mivora/mivora.conf"
HOME="$work" QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$!" --name "^$caption\$" | head -n 1)
[ -n "$window" ] || fail "no program window"
sleep 0.3
xdotool mousemove --window "$window" 712 16 click 1 # 生成题目
sleep 0.3
xdotool windowfocus --sync "$window" key ctrl+p
preview=$(timeout 20 xdotool search --sync --onlyvisible --name '^打印预览$' | head -n 1)
[ -n "$preview" ] || fail "Ctrl+P opened no print preview"
sleep 1
xdotool windowfocus --sync "$preview" key alt+p # the 版式 panel's 打印…
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^打印$' | head -n 1)
[ -n "$dialog" ] || fail "the preview's print button opened no print dialog"
sleep 0.5
xdotool windowfocus --sync "$dialog" key Return
take_printout program
check_printout program own
echo "PASS: printed through a private CUPS queue to cups-pdf, by QPrinter and from the program's" \
    "print dialog (2 A4 pages each) and a 竖式 class set (6 pages), matching the sheets"
