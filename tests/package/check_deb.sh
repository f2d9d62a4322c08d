#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what it installs and depends on.
#   check_deb.sh BUILD_DIR APP_ID
set -euo pipefail

build=$1
id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in \
    ./usr/bin/mivora \
    ./usr/lib/mivora/plugins/mivora-grading.so \
    "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/16x16/apps/$id.png" \
    "./usr/share/icons/hicolor/256x256/apps/$id.png" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 fonts-noto-cjk qt6-translations-l10n qt6-qpa-plugins; do
    grep -q "\b$package\b" <<<"$depends" || fail "the package does not depend on $package"
done
# Debian's own checks, as a maintainer runs them: no error and no warning.
if ! report=$(lintian --fail-on error,warning "$deb" 2>&1); then
    grep -v 'running with root privileges' <<<"$report" >&2 || true
    fail "lintian finds errors or warnings"
fi
echo "PASS: $(basename "$deb"): $depends; lintian clean"
