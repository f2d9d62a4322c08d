#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need; with --tests, also
# those that the tests, benchmarks and the Windows build need. Quick when they are there.
#   setup.sh [--tests]
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-noto-cjk)
if [ "${1:-}" = --tests ]; then
    packages+=(
        pkg-config libgtest-dev libbenchmark-dev clang libclang-rt-dev
        xvfb xauth xdotool xclip imagemagick
        dbus-daemon at-spi2-core python3-pyatspi
        poppler-utils cups printer-driver-cups-pdf
        g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev-tools wine wine64 zip nsis
        qrencode zbar-tools librsvg2-bin
        desktop-file-utils appstream dpkg-dev file lintian libx11-dev hyperfine
    )
fi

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
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
