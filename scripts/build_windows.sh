#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows on Debian and packs it as a portable folder, a zip
# and a setup program: build-windows/mivora-<version>-windows-x64[.zip|-setup.exe].
#
# Qt for Windows comes from the cache ../shared/windows/qt6.4.2-mingw64.tar.xz when it is there
# and its SHA-256 is the one below (unpacking takes a second); otherwise this script builds it
# from Debian's own qt6-base source, which takes about half an hour on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh

QT_CACHE=../shared/windows/qt6.4.2-mingw64.tar.xz
QT_CACHE_SHA256=684bcd7177fd613477e2ca10e024395febc2d470f53aab12c357f0eba9dab78d
qt_root=build-windows-qt
qt=$qt_root/qt6-win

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
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${as_root[@]}" tee /etc/apt/sources.list.d/mivora-deb-src.sources >/dev/null
        "${as_root[@]}" apt-get update -qq
    fi
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source -qq qt6-base=6.4.2+dfsg-10)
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

cmake --preset windows >/dev/null
cmake --build --preset windows

version=$(sed -n 's/^project(Mivora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=mivora-$version-windows-x64
bundle=build-windows/$name
rm -rf "$bundle" "$bundle.zip"
mkdir -p "$bundle/plugins/platforms" "$bundle/plugins/imageformats" "$bundle/translations"
cp build-windows/mivora.exe "$bundle/" # Qt puts executables at the top of the build on Windows
for library in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do
    cp "$qt/bin/$library.dll" "$bundle/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$bundle/plugins/platforms/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$bundle/plugins/imageformats/"
mingw=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
cp "$mingw/libstdc++-6.dll" "$mingw/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$bundle/"
# Symbols are for debugging, not for users: the C++ library alone comes with 21 MB of them.
x86_64-w64-mingw32-strip --strip-unneeded "$bundle"/*.dll "$bundle"/plugins/*/*.dll \
    "$bundle/mivora.exe"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$bundle/translations/"
printf '[Paths]\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$bundle/qt.conf"
# The program's licence and every third-party licence the folder needs, with CR LF for Notepad.
QT_SOURCE_VERSION=6.4.2+dfsg-10
section() {
    printf '\n\n%s\n%s\n\n' "$1" "$(echo "$1" | tr -c '\n' '=')"
    cat "$2"
}
{
    printf '\xEF\xBB\xBF' # Chinese inside: the mark tells older Notepads it is UTF-8
    sed -e "s/@QT_SOURCE_VERSION@/$QT_SOURCE_VERSION/g" \
        -e "s/@QT_TRANSLATIONS_VERSION@/$(dpkg-query -W -f='${Version}' qt6-translations-l10n)/g" \
        installer/third-party-notices.txt
    section "Qt: Debian's copyright file for qt6-base" /usr/share/doc/libqt6core6/copyright
    section "Qt's translations: Debian's copyright file for qt6-translations-l10n" \
        /usr/share/doc/qt6-translations-l10n/copyright
    section "GNU Lesser General Public License, version 3" /usr/share/common-licenses/LGPL-3
    section "GNU General Public License, version 3" /usr/share/common-licenses/GPL-3
    section "GCC's runtime libraries: Debian's copyright file for them" \
        /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
    section "winpthreads: Debian's copyright file for mingw-w64" \
        /usr/share/doc/mingw-w64-x86-64-dev/copyright
} | sed 's/$/\r/' >"$bundle/THIRD-PARTY-NOTICES.txt"
sed 's/$/\r/' LICENSE >"$bundle/LICENSE.txt"
(cd build-windows && zip -qr "$name.zip" "$name")

# The setup program installs exactly the portable folder's files, and its uninstaller removes
# exactly those: both lists are made from the folder.
installer=build-windows/installer
mkdir -p "$installer"
: >"$installer/files.nsh"
: >"$installer/unfiles.nsh"
(cd "$bundle" && find . -type d | sort) | while read -r folder; do
    windows_folder=$(echo "${folder#.}" | tr / '\\')
    echo "SetOutPath \"\$INSTDIR$windows_folder\"" >>"$installer/files.nsh"
    find "$bundle/$folder" -maxdepth 1 -type f | sort | while read -r file; do
        echo "File \"$root/$file\"" >>"$installer/files.nsh"
        echo "Delete \"\$INSTDIR$windows_folder\\$(basename "$file")\"" >>"$installer/unfiles.nsh"
    done
done
# Folders deepest first, each removed only if it is then empty.
(cd "$bundle" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do
    echo "RMDir \"\$INSTDIR$(echo "${folder#.}" | tr / '\\')\"" >>"$installer/unfiles.nsh"
done
# The licence page: a word in Chinese before the licence's own text, in UTF-8 with its mark.
{
    printf '\xEF\xBB\xBF'
    echo "Mivora生成器 是自由软件，按 GNU 通用公共许可证第 3 版或（由你选择）任何更新的版本发布，全文如下。"
    echo "程序附带的第三方库及其许可证见安装文件夹里的 THIRD-PARTY-NOTICES.txt。"
    echo
    cat LICENSE
} | sed 's/$/\r/' >"$installer/license.txt"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DICON="$root/resources/mivora.ico" \
    -DLICENSE="$root/$installer/license.txt" -DFILES="$root/$installer/files.nsh" \
    -DUNFILES="$root/$installer/unfiles.nsh" -DSIZE_KB="$(du -sk "$bundle" | cut -f1)" \
    -DOUTFILE="$root/build-windows/$name-setup.exe" installer/mivora.nsi
echo "Built $bundle, $bundle.zip ($(du -h "$bundle.zip" | cut -f1)) and $bundle-setup.exe" \
    "($(du -h "$bundle-setup.exe" | cut -f1))"
