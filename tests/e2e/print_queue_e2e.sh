#!/usr/bin/env bash
# Prints a sheet through a real print queue: a CUPS scheduler of the test's own (its own
# configuration, socket and spool, in a private mount namespace where /etc/cups is the test's
# folder, so that neither the system's scheduler nor its cups-pdf settings are touched) with a
# cups-pdf virtual printer; then reads the PDF that comes out of the queue.
#   print_queue_e2e.sh PATH_TO_PRINT_SHEET
set -euo pipefail

print_sheet=$1
skip() {
    echo "SKIPPED: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "a private CUPS scheduler with cups-pdf needs root"
for tool in cupsd lpadmin lpstat pdftotext pdfinfo unshare; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh installs it)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "printer-driver-cups-pdf is not installed"

work=$(mktemp -d)
scheduler=
cleanup() {
    [ -n "$scheduler" ] && kill "$scheduler" 2>/dev/null && wait "$scheduler" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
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
scheduler=$!
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || skip "the private CUPS scheduler did not start: $(cat "$work/log/start")"
export CUPS_SERVER=$socket

lpadmin -p mivora-test -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ||
    fail "could not add the cups-pdf queue"
"$print_sheet" mivora-test "$work/own.pdf" || fail "print_sheet could not print ($?)"

for _ in $(seq 300); do
    pdf=$(find "$work/out" -name '*.pdf' -size +1k | head -n 1)
    [ -n "$pdf" ] && ! lpstat -o mivora-test | grep -q . && break
    sleep 0.2
done
[ -n "$pdf" ] || fail "no PDF came out of the queue"

pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
[ "$pages" -eq 2 ] || fail "the printout has $pages pages, not 2"
pdfinfo "$pdf" 2>/dev/null | grep -q 'A4' || fail "the printout is not A4"

# cups-pdf prints through PostScript, which turns the text into pictures of glyphs; so the
# printout is compared with the program's own PDF of the sheet page by page, as an eye would:
# each page cropped to its content (the printer's margins differ), scaled and blurred alike.
pdftoppm -r 40 -gray "$pdf" "$work/printed" 2>/dev/null
pdftoppm -r 40 -gray "$work/own.pdf" "$work/own" 2>/dev/null
for page in "$work"/printed-*.pgm "$work"/own-*.pgm; do
    convert "$page" -trim +repage -resize '200x280!' -blur 0x1 "${page%.pgm}.png"
done
difference() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'; }
for page in 1 2; do
    same=$(difference "$work/printed-$page.png" "$work/own-$page.png")
    other=$(difference "$work/printed-$page.png" "$work/own-$((3 - page)).png")
    echo "page $page: differs from the program's PDF by $same, from its other page by $other"
    awk -v s="$same" -v o="$other" 'BEGIN { exit !(s < 0.04 && s * 3 < o) }' ||
        fail "page $page of the printout does not match the sheet"
done
echo "PASS: printed through a private CUPS queue to cups-pdf: $pages A4 pages matching the sheet"
