#!/usr/bin/env bash
# The libraries that grading needs on Windows, for scripts/build_windows.sh, cross-built with
# mingw-w64 as static libraries, in two parts:
# - build-windows-grading/grading-libraries-windows: OpenCV 4.6's core, imgproc, dnn and
#   wechat_qrcode, the protobuf runtime that dnn reads models with, and libqrencode;
# - build-windows-grading/pdf-libraries-windows: Poppler's C++ library, which draws the pages of a
#   scanned PDF, with FreeType and libjpeg-turbo.
# zlib is Debian's libz-mingw-w64-dev (from scripts/setup.sh --windows). Static, so that the
# Windows folder holds no file more: the program takes in only the code that it calls.
#
# Each part comes from its cache in ../shared/windows/ when it is there and its SHA-256 is the one
# below (unpacking takes a second); otherwise this script builds it from Debian 12's own source
# packages, which takes about 13 minutes on two cores for the first part and 9 for the second. Run
# again after an interruption, it goes on where it stopped. docs/windows-grading-libraries.md
# tells what is inside, why each setting is there, and how the caches are made.
#   build_windows_grading.sh [--if-cached | --make-cache grading|pdf]
#     --if-cached   only from the caches; a part without one is left out, saying so
#     --make-cache  builds that part from source even where its cache is there, and packs it as
#                   build-windows-grading/<grading|pdf>-libraries-mingw64.tar.xz
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

CACHE=../shared/windows/grading-libraries-mingw64.tar.xz
CACHE_SHA256=2054364d2709f4cba6f0e657164ba92100524c6fa309551c9979c44cca507aff
PDF_CACHE=../shared/windows/pdf-libraries-mingw64.tar.xz
PDF_CACHE_SHA256=eca42cf1a1f0563e79ce7f85428490c298052ac41e8e8922fc053d2bbbf6939a
. scripts/windows_source_versions
# CMake's string(TIMESTAMP), which OpenCV records as its build time, reads this instead of the
# clock, so that building again gives the same bytes (2023-01-01, about when the sources above
# were released).
export SOURCE_DATE_EPOCH=1672531200

work=build-windows-grading
mode=${1:-}
make_cache=
case "$mode" in
'' | --if-cached) ;;
--make-cache)
    make_cache=${2:-}
    ;;
esac
case "$mode:$make_cache" in
: | --if-cached: | --make-cache:grading | --make-cache:pdf) ;;
*)
    echo "usage: $0 [--if-cached | --make-cache grading|pdf]" >&2
    exit 2
    ;;
esac

sources=$root/$work/source
builds=$root/$work/build
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Debian's source package $1=$2, unpacked with Debian's changes in $sources/$1 (once).
fetch_source() {
    local package=$1 version=$2
    [ -f "$sources/$package.unpacked" ] && return
    rm -rf "${sources:?}/$package" "$sources/$package"-download
    mkdir -p "$sources/$package-download"
    if ! (cd "$sources/$package-download" && apt-get source -qq --download-only "$package=$version"); then
        # The archive no longer serves qrencode 4.1.1-1's Debian changes (debian.tar.xz). They
        # patch its command-line tool and the build's verbosity, not the library, so the
        # original source, which apt has checked against the signed .dsc, builds the same library.
        local original
        original=$(find "$sources/$package-download" -name "${package}_*.orig.tar.*" | head -n 1)
        if [ "$package" != qrencode ] || [ -z "$original" ]; then
            echo "Could not fetch Debian's source package $package=$version" >&2
            exit 1
        fi
        mkdir -p "$sources/$package"
        tar -xf "$original" -C "$sources/$package" --strip-components=1
    else
        dpkg-source -x "$sources/$package-download"/*.dsc "$sources/$package" >/dev/null
    fi
    rm -rf "$sources/$package-download"
    touch "$sources/$package.unpacked"
}

# Configures (once) and builds the CMake project in $sources/$1, then installs it into $stage.
build_package() {
    local package=$1
    shift
    if [ ! -f "$builds/$package/build.ninja" ]; then
        # Source files named in messages (__FILE__) by their path in the package, not on this
        # machine.
        local relative="-ffile-prefix-map=$sources/= -ffile-prefix-map=$builds/="
        cmake -G Ninja -S "$sources/$package" -B "$builds/$package" \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_C_FLAGS="$relative" -DCMAKE_CXX_FLAGS="$relative" \
            -DCMAKE_INSTALL_PREFIX="$stage" "$@" >"$builds/$package.configure.log"
    fi
    ninja -C "$builds/$package" -j2
    cmake --install "$builds/$package" >/dev/null
}

protobuf() {
    # The runtime alone: the host's protoc of the same version (Debian's protobuf-compiler) makes
    # OpenCV's model readers. Installed beside the build, not in the libraries' folder: its
    # headers and CMake files are for building OpenCV only.
    fetch_source protobuf "$PROTOBUF_SOURCE_VERSION"
    stage=$builds/protobuf-installed build_package protobuf \
        -Dprotobuf_BUILD_TESTS=OFF -Dprotobuf_BUILD_PROTOC_BINARIES=OFF \
        -Dprotobuf_BUILD_SHARED_LIBS=OFF -Dprotobuf_WITH_ZLIB=OFF
    mkdir -p "$stage/lib"
    cp "$builds/protobuf-installed/lib/libprotobuf.a" "$stage/lib/"
}

qrencode() {
    fetch_source qrencode "$QRENCODE_SOURCE_VERSION"
    build_package qrencode -DWITH_TOOLS=OFF -DWITHOUT_PNG=ON -DBUILD_SHARED_LIBS=OFF
}

opencv() {
    fetch_source opencv "$OPENCV_SOURCE_VERSION"
    local protoc_version
    protoc_version=$(protoc --version)
    if [ "$protoc_version" != "libprotoc ${PROTOBUF_SOURCE_VERSION%%-*}" ]; then
        echo "protoc is $protoc_version, not the protobuf runtime's version" >&2
        exit 1
    fi
    # Debian's +dfsg source has no 3rdparty/ folder: every library that OpenCV would build from
    # there is either off or taken from outside.
    local off=(IPP ITT OPENCL ADE EIGEN LAPACK TBB OPENMP CAROTENE FFMPEG GSTREAMER DSHOW MSMF
        OBSENSOR VTK GTK WIN32UI DIRECTX OPENCL_D3D11_NV VA VA_INTEL QUIRC JPEG PNG TIFF WEBP
        OPENJPEG JASPER OPENEXR IMGCODEC_HDR IMGCODEC_SUNRASTER IMGCODEC_PXM IMGCODEC_PFM 1394 V4L
        CUDA OPENVINO HALIDE VULKAN WEBNN TIMVX ONNX QT OPENGL)
    local features=()
    for feature in "${off[@]}"; do features+=("-DWITH_$feature=OFF"); done
    build_package opencv \
        -DBUILD_SHARED_LIBS=OFF -DOPENCV_EXTRA_MODULES_PATH="$sources/opencv/contrib/modules" \
        -DBUILD_LIST=core,imgproc,dnn,wechat_qrcode \
        -DBUILD_TESTS=OFF -DBUILD_PERF_TESTS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_opencv_apps=OFF \
        -DBUILD_DOCS=OFF -DBUILD_JAVA=OFF -DBUILD_opencv_python2=OFF -DBUILD_opencv_python3=OFF \
        -DBUILD_PACKAGE=OFF -DOPENCV_GENERATE_PKGCONFIG=OFF -DOPENCV_PYTHON_SKIP_DETECTION=ON \
        -DOPENCV_DOWNLOAD_TRIES_LIST= -DBUILD_INFO_SKIP_TIMESTAMP=ON \
        -DENABLE_PRECOMPILED_HEADERS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Git=ON \
        -DOPENCV_VCSVERSION="$OPENCV_SOURCE_VERSION" -DHAVE_PTHREAD=ON \
        -DBUILD_ZLIB=OFF -DZLIB_USE_STATIC_LIBS=ON \
        -DWITH_PROTOBUF=ON -DBUILD_PROTOBUF=OFF -DPROTOBUF_UPDATE_FILES=ON \
        -DProtobuf_INCLUDE_DIR="$builds/protobuf-installed/include" \
        -DProtobuf_LIBRARY="$stage/lib/libprotobuf.a" -DProtobuf_PROTOC_EXECUTABLE="$(command -v protoc)" \
        "${features[@]}"
}

# What the program links, and the licences: nothing of the installs' other files.
finish() {
    rm -rf "$stage/share/opencv4" "$stage/share/man" "$stage/lib/pkgconfig" \
        "$stage/setup_vars_opencv4.cmd"
    local licenses=$stage/share/licenses
    mv "$stage/LICENSE" "$licenses/opencv4/LICENSE"
    cp "$sources/opencv/debian/copyright" "$licenses/opencv4/debian-copyright"
    mkdir -p "$licenses/protobuf" "$licenses/qrencode"
    cp "$sources/protobuf/LICENSE" "$licenses/protobuf/LICENSE"
    cp "$sources/protobuf/debian/copyright" "$licenses/protobuf/debian-copyright"
    cp "$sources/qrencode/COPYING" "$licenses/qrencode/COPYING"
    # OpenCV names the protobuf runtime by the target that CMake's FindProtobuf made for it,
    # which no project using OpenCV has: it is named by its file in the folder instead.
    local modules=$stage/lib/cmake/opencv4/OpenCVModules.cmake
    sed -i 's|\$<LINK_ONLY:protobuf::libprotobuf>|\$<LINK_ONLY:${_IMPORT_PREFIX}/lib/libprotobuf.a>|' \
        "$modules"
    if grep -q 'protobuf::' "$modules" || grep -rq "$root" "$stage/lib/cmake"; then
        echo "$stage/lib/cmake still names protobuf's target or this machine's folders" >&2
        exit 1
    fi
}

# FreeType and libjpeg-turbo as Poppler needs them, without their own optional libraries.
freetype_and_jpeg() {
    fetch_source freetype "$FREETYPE_SOURCE_VERSION"
    build_package freetype -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    fetch_source libjpeg-turbo "$LIBJPEG_TURBO_SOURCE_VERSION"
    # Without SIMD, which needs nasm: a copier's page decodes in milliseconds all the same.
    build_package libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_SIMD=OFF
}

# mingw-w64 has no iconv, which Poppler's C++ library converts texts with: one that refuses every
# conversion (scripts/windows_no_iconv/) stands in, as grading asks for no text.
no_iconv() {
    mkdir -p "$builds/no_iconv" "$stage/lib"
    x86_64-w64-mingw32-gcc-posix -O2 -c "$root/scripts/windows_no_iconv/iconv.c" \
        -o "$builds/no_iconv/iconv.o"
    rm -f "$stage/lib/libno_iconv.a"
    x86_64-w64-mingw32-ar rcs "$stage/lib/libno_iconv.a" "$builds/no_iconv/iconv.o"
}

poppler() {
    fetch_source poppler "$POPPLER_SOURCE_VERSION"
    local off=(GLIB GOBJECT_INTROSPECTION GTK_DOC QT5 QT6 UTILS LIBCURL ZLIB_UNCOMPRESS BOOST)
    local tests=(GTK QT5 QT6 CPP MANUAL)
    local packages=(PNG TIFF NSS3 Cairo Boost)
    local settings=()
    for option in "${off[@]}"; do settings+=("-DENABLE_$option=OFF"); done
    for option in "${tests[@]}"; do settings+=("-DBUILD_${option}_TESTS=OFF"); done
    for package in "${packages[@]}"; do settings+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON"); done
    build_package poppler -DBUILD_SHARED_LIBS=OFF -DENABLE_CPP=ON -DENABLE_ZLIB=ON \
        -DZLIB_USE_STATIC_LIBS=ON -DENABLE_LIBOPENJPEG=none -DENABLE_CMS=none \
        -DENABLE_DCTDECODER=libjpeg -DFONT_CONFIGURATION=win32 -DENABLE_RELOCATABLE=OFF \
        -DRUN_GPERF_IF_PRESENT=OFF \
        -DFREETYPE_INCLUDE_DIR_ft2build="$stage/include/freetype2" \
        -DFREETYPE_INCLUDE_DIR_freetype2="$stage/include/freetype2" \
        -DFREETYPE_LIBRARY="$stage/lib/libfreetype.a" \
        -DJPEG_INCLUDE_DIR="$stage/include" -DJPEG_LIBRARY="$stage/lib/libjpeg.a" \
        -DICONV_INCLUDE_DIR="$root/scripts/windows_no_iconv" \
        -DICONV_LIBRARIES="$stage/lib/libno_iconv.a" "${settings[@]}"
}

pdf_libraries() {
    freetype_and_jpeg
    no_iconv
    poppler
    # The C++ library, Poppler's core, FreeType and libjpeg, and the licences: nothing else.
    rm -rf "$stage/bin" "$stage/share/man" "$stage/share/doc" "$stage/lib/pkgconfig" \
        "$stage/lib/cmake" "$stage/lib/libturbojpeg.a" "$stage/include/poppler/"[!c]*
    local licenses=$stage/share/licenses
    mkdir -p "$licenses/poppler" "$licenses/freetype" "$licenses/libjpeg-turbo"
    cp "$sources/poppler/COPYING" "$licenses/poppler/COPYING"
    cp "$sources/poppler/debian/copyright" "$licenses/poppler/debian-copyright"
    cp "$sources/freetype/docs/FTL.TXT" "$licenses/freetype/FTL.TXT"
    cp "$sources/freetype/debian/copyright" "$licenses/freetype/debian-copyright"
    cp "$sources/libjpeg-turbo/LICENSE.md" "$licenses/libjpeg-turbo/LICENSE.md"
    cp "$sources/libjpeg-turbo/debian/copyright" "$licenses/libjpeg-turbo/debian-copyright"
}

grading_libraries() {
    protobuf
    qrencode
    opencv
    finish
}

# The part $1 (its folder in $work) from its cache $2 with SHA-256 $3 where $work/$1/$4 is not
# there already, or else built from source by the function $5.
part() {
    local name=$1 cache=$2 sha256=$3 marker=$4 builder=$5
    if [ "$make_cache" != "${name%%-*}" ]; then
        [ -f "$work/$name/$marker" ] && return
        scripts/unpack_cache.sh "$cache" "$sha256" "$work" "$name" && return
        if [ "$mode" = --if-cached ]; then
            echo "No $name at $cache: the Windows build is left without them" >&2
            return
        fi
    fi
    stage=$root/$work/stage/$name # installed here, and moved to $work/$name once whole
    scripts/setup.sh --windows
    scripts/enable_debian_sources.sh
    mkdir -p "$sources" "$builds"
    rm -rf "$stage"
    "$builder"
    rm -rf "${work:?}/$name"
    mv "$stage" "$work/$name"
    rm -rf "$sources" "$builds" "$work/stage"
    if [ "$make_cache" = "${name%%-*}" ]; then
        # The same bytes from the same build: files in name order, of no owner, all of one time.
        local tarball=$work/${name%-windows}-mingw64.tar.xz
        tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$work" -cf - "$name" |
            xz -9 -T1 >"$tarball"
        echo "Packed $tarball ($(du -h "$tarball" | cut -f1)), SHA-256 $(sha256sum "$tarball" | cut -d' ' -f1)"
    fi
}

part grading-libraries-windows "$CACHE" "$CACHE_SHA256" lib/cmake/opencv4/OpenCVConfig.cmake \
    grading_libraries
part pdf-libraries-windows "$PDF_CACHE" "$PDF_CACHE_SHA256" lib/libpoppler-cpp.a pdf_libraries
