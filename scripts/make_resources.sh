#!/usr/bin/env bash
# Makes the window icons and the support picture in resources/ from the scalable icon and the
# two payloads below. Run it again after changing either; the results are committed.
set -euo pipefail

# What the two codes hold: put the maker's real contact and payment links here.
CONTACT_PAYLOAD="https://mivora.example/contact"
SUPPORT_PAYLOAD="https://mivora.example/support"

CONTACT_CAPTION="扫一扫，加作者为好友"
SUPPORT_CAPTION="扫一扫，支持作者"

cd "$(dirname "$0")/../resources"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" mivora.svg -o "mivora-$size.png"
done

# One code with the icon at its centre; high error correction keeps it readable under the icon.
make_code() {
    local payload=$1 out=$2
    qrencode -l H -s 1 -m 0 -o "$work/raw.png" "$payload"
    convert "$work/raw.png" -filter point -resize 360x360 \
        -bordercolor white -border 20 "$work/code.png"
    rsvg-convert -w 72 -h 72 mivora.svg -o "$work/logo.png"
    convert "$work/logo.png" -bordercolor white -border 6 "$work/logo-framed.png"
    convert "$work/code.png" "$work/logo-framed.png" -gravity center -composite "$out"
}
make_code "$CONTACT_PAYLOAD" "$work/contact.png"
make_code "$SUPPORT_PAYLOAD" "$work/support.png"

caption() {
    convert -background white -fill '#222222' -font Noto-Sans-CJK-SC -pointsize 28 \
        -size 400x60 -gravity center "label:$1" "$2"
}
caption "$CONTACT_CAPTION" "$work/contact-caption.png"
caption "$SUPPORT_CAPTION" "$work/support-caption.png"

convert -size 980x570 xc:white \
    "$work/contact.png" -geometry +70+40 -composite \
    "$work/contact-caption.png" -geometry +70+450 -composite \
    "$work/support.png" -geometry +510+40 -composite \
    "$work/support-caption.png" -geometry +510+450 -composite \
    -quality 92 support.jpg

decoded=$(zbarimg -q -Sbinary support.jpg)
for payload in "$CONTACT_PAYLOAD" "$SUPPORT_PAYLOAD"; do
    if ! grep -qF "$payload" <<<"$decoded"; then
        echo "The support picture's code for $payload does not decode" >&2
        exit 1
    fi
done
echo "Made the icons and support.jpg; both codes decode."
