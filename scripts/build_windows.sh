#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows on Debian and packs it as a portable folder, a zip
# and a setup program: build-windows/mivora-<version>-windows-x64[.zip|-setup.exe].
#
# Qt for Windows comes from the cache ../shared/windows/qt<version>-mingw64.tar.xz when it is
# there and its SHA-256 is the one below (unpacking takes a second); otherwise this script builds it
# from Debian's own qt6-base source, which takes about half an hour on two cores. With
# --if-cached it builds only where the cache is there, and otherwise says so and stops.
# Grading's libraries come the same way, through scripts/build_windows_grading.sh.
#   build_windows.sh [--if-cached]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

. scripts/windows_source_versions
QT_CACHE=../shared/windows/qt${QT_SOURCE_VERSION%%+*}-mingw64.tar.xz
QT_CACHE_SHA256=684bcd7177fd613477e2ca10e024395febc2d470f53aab12c357f0eba9dab78d
qt_root=build-windows-qt
qt=$qt_root/qt6-win

if [ "${1:-}" = --if-cached ] && [ ! -f "$QT_CACHE" ] && [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    echo "No Qt for Windows at $QT_CACHE: the Windows build is left out" >&2
    exit 0
fi
scripts/setup.sh --windows

# Debian's source package $1 at version $2 unpacked (with Debian's patches) into the emptied
# folder $3; prints the unpacked tree's path.
debian_source() {
    scripts/enable_debian_sources.sh
    rm -rf "$3"
    mkdir -p "$3"
    (cd "$3" && apt-get source -qq "$1=$2" >&2)
    find "$3" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1
}

# Qt Base from Debian's source, as the cache was made.
build_qt() {
    local work=$qt_root/source
    local source
    source=$(debian_source qt6-base "$QT_SOURCE_VERSION" "$work")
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
    scripts/unpack_cache.sh "$QT_CACHE" "$QT_CACHE_SHA256" "$qt_root" qt6-win || build_qt
fi
# Grading's libraries likewise, from their cache or Debian's sources; where --if-cached finds no
# cache, the program is built without grading.
scripts/build_windows_grading.sh ${1:+"$1"}

# 手机上传's HTTP server: cpp-httplib's one header, from Debian's source with Debian's patches
# (Debian's binary package splits it into a library for Linux). Seconds to fetch.
httplib=build-windows-httplib
fetch_httplib() {
    local work=$httplib/source
    local source
    source=$(debian_source cpp-httplib "$CPP_HTTPLIB_SOURCE_VERSION" "$work")
    cp "$source/httplib.h" "$source/LICENSE" "$httplib/"
    rm -rf "$work"
}
[ -f "$httplib/httplib.h" ] || fetch_httplib

# 班级's gradebook: SQLite from Debian's source, its one-file amalgamation made by the source's
# own tools (with tclsh) and compiled into a static library. About a minute.
sqlite=build-windows-sqlite
build_sqlite() {
    local work=$sqlite/source
    local source
    source=$(debian_source sqlite3 "$SQLITE_SOURCE_VERSION" "$work")
    (cd "$source" && ./configure --quiet >/dev/null && make -s sqlite3.c >/dev/null)
    x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_DQS=0 \
        -c "$source/sqlite3.c" -o "$work/sqlite3.o"
    x86_64-w64-mingw32-ar rcs "$sqlite/libsqlite3.a" "$work/sqlite3.o"
    cp "$source/sqlite3.h" "$sqlite/"
    cp "$source/debian/copyright" "$sqlite/debian-copyright"
    rm -rf "$work"
}
[ -f "$sqlite/libsqlite3.a" ] || build_sqlite

# 班级's spreadsheets: zlib's minizip (to read .xlsx) and libxlsxwriter (to write it), from
# Debian's sources, compiled into static libraries as Debian builds them: libxlsxwriter on that
# minizip (with its Windows file functions, for paths in any language), both on Debian's
# libz-mingw-w64-dev, which is the same zlib 1.2.13. Seconds.
spreadsheets=build-windows-spreadsheets
build_spreadsheets() {
    local work=$spreadsheets/source
    local zlib xlsxwriter
    zlib=$(debian_source zlib "$ZLIB_SOURCE_VERSION" "$work/zlib")
    xlsxwriter=$(debian_source libxlsxwriter "$LIBXLSXWRITER_SOURCE_VERSION" "$work/xlsxwriter")
    local include=$spreadsheets/include
    mkdir -p "$include/minizip" "$work/minizip" "$work/xlsxwriter"
    cp "$zlib"/contrib/minizip/{ioapi,iowin32,unzip,zip}.h "$include/minizip/"
    cp -r "$xlsxwriter"/include/xlsxwriter "$xlsxwriter"/include/xlsxwriter.h "$include/"
    local flags=()
    compile() { # the library's name, then its sources, compiled with $flags
        local library=$1
        shift
        for source in "$@"; do
            x86_64-w64-mingw32-gcc-posix -O2 "${flags[@]}" -c "$source" \
                -o "$work/$library/$(basename "${source%.c}").o"
        done
        x86_64-w64-mingw32-ar rcs "$spreadsheets/lib$library.a" "$work/$library"/*.o
    }
    flags=(-I"$include/minizip")
    compile minizip "$zlib"/contrib/minizip/{ioapi,iowin32,unzip,zip}.c
    flags=(-DUSE_SYSTEM_MINIZIP -I"$include" -I"$include/minizip" -I"$xlsxwriter/include")
    compile xlsxwriter "$xlsxwriter"/src/*.c \
        "$xlsxwriter"/third_party/{md5/md5.c,tmpfileplus/tmpfileplus.c}
    cp "$zlib/debian/copyright" "$spreadsheets/minizip-debian-copyright"
    cp "$xlsxwriter/debian/copyright" "$spreadsheets/libxlsxwriter-debian-copyright"
    rm -rf "$work"
}
[ -f "$spreadsheets/libxlsxwriter.a" ] || build_spreadsheets

cmake --preset windows -DMIVORA_HTTPLIB_DIR="$root/$httplib" -DMIVORA_SQLITE_DIR="$root/$sqlite" \
    -DMIVORA_SPREADSHEETS_DIR="$root/$spreadsheets" >/dev/null
cmake --build --preset windows

# The portable folder and the setup program from the install rules (the target installer);
# CPack packs the same folder as the zip.
build=build-windows # the windows preset's build folder
cmake --build "$build" --target installer
(cd "$build" && cpack --config CPackConfig.cmake -B . >/dev/null && rm -rf _CPack_Packages)
bundle=$(find "$build" -maxdepth 1 -type d -name 'mivora-*-windows-x64' | head -n 1)
echo "Built $bundle, $bundle.zip ($(du -h "$bundle.zip" | cut -f1)) and $bundle-setup.exe" \
    "($(du -h "$bundle-setup.exe" | cut -f1))"
