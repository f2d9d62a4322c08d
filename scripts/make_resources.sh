#!/usr/bin/env bash
# Makes the window icons, the Windows icon and the support pictures in resources/ from the
# scalable icon and the two payloads below. Run it again after changing either; the results are
# committed.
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
# The Windows executable's icon.
convert mivora-16.png mivora-32.png mivora-48.png mivora-256.png mivora.ico
# Twice the pixels for the sizes built into the window, for screens that scale by 2.
for size in 16 32 48 64; do
    rsvg-convert -w $((size * 2)) -h $((size * 2)) mivora.svg -o "mivora-$size@2x.png"
done

# One code with the icon at its centre; high error correction keeps it readable under the icon.
#   make_code PAYLOAD OUT SCALE
make_code() {
    local payload=$1 out=$2 scale=$3
    qrencode -l H -s 1 -m 0 -o "$work/raw.png" "$payload"
    convert "$work/raw.png" -filter point -resize $((360 * scale))x$((360 * scale)) \
        -bordercolor white -border $((20 * scale)) "$work/code.png"
    rsvg-convert -w $((72 * scale)) -h $((72 * scale)) mivora.svg -o "$work/logo.png"
    convert "$work/logo.png" -bordercolor white -border $((6 * scale)) "$work/logo-framed.png"
    convert "$work/code.png" "$work/logo-framed.png" -gravity center -composite "$out"
}

#   caption TEXT OUT SCALE
caption() {
    convert -background white -fill '#222222' -font Noto-Sans-CJK-SC -pointsize $((28 * $3)) \
        -size $((400 * $3))x$((60 * $3)) -gravity center "label:$1" "$2"
}

# The 980 x 570 picture, drawn at SCALE times its pixels; its bottom row is white, which the
# window paints below the panel until the picture is first shown.
#   make_picture OUT SCALE
make_picture() {
    local out=$1 scale=$2
    make_code "$CONTACT_PAYLOAD" "$work/contact.png" "$scale"
    make_code "$SUPPORT_PAYLOAD" "$work/support.png" "$scale"
    caption "$CONTACT_CAPTION" "$work/contact-caption.png" "$scale"
    caption "$SUPPORT_CAPTION" "$work/support-caption.png" "$scale"
    convert -size $((980 * scale))x$((570 * scale)) xc:white \
        "$work/contact.png" -geometry +$((70 * scale))+$((40 * scale)) -composite \
        "$work/contact-caption.png" -geometry +$((70 * scale))+$((450 * scale)) -composite \
        "$work/support.png" -geometry +$((510 * scale))+$((40 * scale)) -composite \
        "$work/support-caption.png" -geometry +$((510 * scale))+$((450 * scale)) -composite \
        -quality 92 "$out"

    decoded=$(zbarimg -q -Sbinary "$out")
    for payload in "$CONTACT_PAYLOAD" "$SUPPORT_PAYLOAD"; do
        if ! grep -qF "$payload" <<<"$decoded"; then
            echo "The code for $payload in $out does not decode" >&2
            exit 1
        fi
    done
}
make_picture support.jpg 1
make_picture support@2x.jpg 2
echo "Made the icons and both support pictures; every code decodes."
