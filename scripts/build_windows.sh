#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows on Debian and packs it as a portable folder, a zip
# and a setup program: build-windows/mivora-<version>-windows-x64[.zip|-setup.exe].
#
# Qt for Windows comes from the cache ../shared/windows/qt6.4.2-mingw64.tar.xz when it is there
# and its SHA-256 is the one below (unpacking takes a second); otherwise this script builds it
# from Debian's own qt6-base source, which takes about half an hour on two cores. With
# --if-cached it builds only where the cache is there, and otherwise says so and stops.
#   build_windows.sh [--if-cached]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

QT_CACHE=../shared/windows/qt6.4.2-mingw64.tar.xz
QT_CACHE_SHA256=684bcd7177fd613477e2ca10e024395febc2d470f53aab12c357f0eba9dab78d
QT_SOURCE_VERSION=6.4.2+dfsg-10 # Debian's qt6-base that the cache was built from
qt_root=build-windows-qt
qt=$qt_root/qt6-win

if [ "${1:-}" = --if-cached ] && [ ! -f "$QT_CACHE" ] && [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    echo "No Qt for Windows at $QT_CACHE: the Windows build is left out" >&2
    exit 0
fi
scripts/setup.sh --windows

unpack_cache() {
    [ -f "$QT_CACHE" ] || return 1
    if ! echo "$QT_CACHE_SHA256  $QT_CACHE" | sha256sum --check --status; then
        echo "$QT_CACHE is not the expected build of Qt; building Qt instead" >&2
        return 1
    fi
    rm -rf "$qt"
    mkdir -p "$qt_root"
    tar -xJf "$QT_CACHE" -C "$qt_root"
}

# Qt Base 6.4.2 from Debian's source, as the cache was made.
build_qt() {
    local work=$qt_root/source
    if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        local as_root=()
        [ "$(id -u)" -eq 0 ] || as_root=(sudo)
        # Debian 12 lists its archive in debian.sources; older or hand-made systems in one-line
        # sources.list entries.
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            echo "Adding Debian's source packages to apt: /etc/apt/sources.list.d/mivora-deb-src.sources" >&2
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
                "${as_root[@]}" tee /etc/apt/sources.list.d/mivora-deb-src.sources >/dev/null
        else
            echo "Adding Debian's source packages to apt: /etc/apt/sources.list.d/mivora-deb-src.list" >&2
            sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list |
                "${as_root[@]}" tee /etc/apt/sources.list.d/mivora-deb-src.list >/dev/null
        fi
        "${as_root[@]}" apt-get update -qq
    fi
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source -qq "qt6-base=$QT_SOURCE_VERSION")
    local source
    source=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -n 1)
    local off=(testlib network sql xml concurrent dbus opengl vulkan icu freetype fontconfig
        directwrite direct2d tabletevent gif system_zlib system_pcre2 system_harfbuzz system_png
        system_jpeg system_doubleconversion)
    local features=()
    for feature in "${off[@]}"; do features+=("-DFEATURE_$feature=OFF"); done
    cmake -G Ninja -S "$source" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$root/$qt" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DINPUT_opengl=no -DFEATURE_jpeg=ON -DFEATURE_png=ON -DFEATURE_widgets=ON \
        -DFEATURE_printsupport=ON "${features[@]}"
    cmake --build "$work/build" --parallel 2
    cmake --install "$work/build"
    rm -rf "$work"
}

if [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    unpack_cache || build_qt
fi

cmake --preset windows -DMIVORA_QT_SOURCE_VERSION="$QT_SOURCE_VERSION" >/dev/null
cmake --build --preset windows

# The portable folder is what the install rules put in place; CPack packs the same as the zip.
build=build-windows # the windows preset's build folder
# The identity as CMake has it (CMakeLists.txt is its one place).
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
display_name=$(cached MIVORA_DISPLAY_NAME)
name=mivora-$version-windows-x64
bundle=$build/$name
rm -rf "$bundle" "$bundle.zip"
cmake --install "$build" --prefix "$bundle" >/dev/null
(cd "$build" && cpack --config CPackConfig.cmake -B . >/dev/null && rm -rf _CPack_Packages)

# The setup program installs exactly the portable folder's files, and its uninstaller removes
# exactly those: both lists are made from the folder.
installer=$build/installer
mkdir -p "$installer"
(cd "$bundle" && find . -type f | sort) | while read -r file; do
    folder=$(dirname "${file#.}" | tr / '\\')
    [ "$folder" = '\' ] && folder=
    echo "\${MivoraFile} \"$folder\" \"$(basename "$file")\" \"$root/$bundle/${file#./}\""
done >"$installer/files.nsh"
# Folders deepest first, each removed only if it is then empty.
(cd "$bundle" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do
    echo "\${MivoraFolder} \"$(echo "${folder#.}" | tr / '\\')\""
done >"$installer/folders.nsh"
# The licence page: a word in Chinese before the licence's own text, in UTF-8 with its mark.
{
    printf '\xEF\xBB\xBF'
    echo "$display_name 是自由软件，按 GNU 通用公共许可证第 3 版或（由你选择）任何更新的版本发布，全文如下。"
    echo "程序附带的第三方库及其许可证见安装文件夹里的 THIRD-PARTY-NOTICES.txt。"
    echo
    cat LICENSE
} | sed 's/$/\r/' >"$installer/license.txt"
makensis -V2 -INPUTCHARSET UTF8 -DIDENTITY="$root/$installer/identity.nsh" \
    -DICON="$root/resources/mivora.ico" \
    -DLICENSE="$root/$installer/license.txt" -DFILES="$root/$installer/files.nsh" \
    -DFOLDERS="$root/$installer/folders.nsh" -DSIZE_KB="$(du -sk "$bundle" | cut -f1)" \
    -DOUTFILE="$root/$build/$name-setup.exe" installer/mivora.nsi
echo "Built $bundle, $bundle.zip ($(du -h "$bundle.zip" | cut -f1)) and $bundle-setup.exe" \
    "($(du -h "$bundle-setup.exe" | cut -f1))"
