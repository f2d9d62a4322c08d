#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need; with --windows, also
# those that cross-building it for Windows needs; with --tests, those and everything the tests
# and benchmarks need. Quick when they are there.
#   setup.sh [--windows | --tests]
set -euo pipefail

# Grading needs OpenCV, zxing-cpp, libqrencode, Poppler's C++ library and zlib; its 手机上传,
# cpp-httplib; 班级's gradebook, SQLite (and libpq for a school's PostgreSQL server), and its
# spreadsheets, minizip and libxlsxwriter.
packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-noto-cjk
    pkg-config libopencv-dev libzxing-dev libqrencode-dev libpoppler-cpp-dev zlib1g-dev
    libcpp-httplib-dev libsqlite3-dev libminizip-dev libxlsxwriter-dev libpq-dev)
# For Windows, zlib is Debian's cross-built one; protoc makes OpenCV's model readers where
# scripts/build_windows_grading.sh builds grading's libraries from source; tclsh makes SQLite's
# amalgamation.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev-tools zip nsis libz-mingw-w64-dev
    protobuf-compiler tcl)
case "${1:-}" in
--windows) packages+=("${windows[@]}") ;;
--tests)
    packages+=(
        "${windows[@]}"
        libgtest-dev libbenchmark-dev clang libclang-rt-dev
        xvfb xauth xdotool xclip imagemagick
        dbus-daemon at-spi2-core python3-pyatspi
        poppler-utils cups printer-driver-cups-pdf wine wine64 fonts-wqy-microhei python3-fonttools
        qrencode zbar-tools librsvg2-bin chromium chromium-driver python3-selenium curl postgresql
        desktop-file-utils appstream dpkg-dev file lintian libx11-dev hyperfine
    )
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
# Through sudo too: env sets the variable for apt-get itself, which sudo would otherwise drop.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
