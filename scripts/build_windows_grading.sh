#!/usr/bin/env bash
# The libraries that grading needs on Windows, for scripts/build_windows.sh: OpenCV 4.6's core,
# imgproc, dnn and wechat_qrcode, the protobuf runtime that dnn reads models with, and
# libqrencode, cross-built with mingw-w64 as static libraries into
# build-windows-grading/grading-libraries-windows. zlib is Debian's libz-mingw-w64-dev (from
# scripts/setup.sh --windows). Static, so that the Windows folder holds no file more: the program
# takes in only the code that it calls.
#
# They come from the cache ../shared/windows/grading-libraries-mingw64.tar.xz when it is there and
# its SHA-256 is the one below (unpacking takes a second); otherwise this script builds them from
# Debian 12's own source packages, which takes about 13 minutes on two cores. Run again after an
# interruption, it goes on where it stopped. docs/windows-grading-libraries.md tells what is
# inside, why each setting is there, and how the cache is made.
#   build_windows_grading.sh [--if-cached | --make-cache]
#     --if-cached   only from the cache; without it, says so and stops
#     --make-cache  builds from source even where the cache is there, and packs the build as
#                   build-windows-grading/grading-libraries-mingw64.tar.xz
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

CACHE=../shared/windows/grading-libraries-mingw64.tar.xz
CACHE_SHA256=2da69231ccfbf9fe92f3fdf8eef826b6f3584ed45a903d5a9718ae8b4b153432
# Debian 12's source packages that the cache was built from.
OPENCV_SOURCE_VERSION=4.6.0+dfsg-12 # carries the contrib modules, wechat_qrcode among them
PROTOBUF_SOURCE_VERSION=3.21.12-3+deb12u1
QRENCODE_SOURCE_VERSION=4.1.1-1

work=build-windows-grading
name=grading-libraries-windows
prefix=$work/$name
mode=${1:-}
case "$mode" in
'' | --if-cached | --make-cache) ;;
*)
    echo "usage: $0 [--if-cached | --make-cache]" >&2
    exit 2
    ;;
esac

if [ "$mode" != --make-cache ]; then
    [ -f "$prefix/lib/cmake/opencv4/OpenCVConfig.cmake" ] && exit 0
    scripts/unpack_cache.sh "$CACHE" "$CACHE_SHA256" "$work" "$name" && exit 0
    if [ "$mode" = --if-cached ]; then
        echo "No grading libraries for Windows at $CACHE: the Windows build is left without grading" >&2
        exit 0
    fi
fi

sources=$root/$work/source
builds=$root/$work/build
stage=$root/$work/stage/$name # installed here, and moved to $prefix once whole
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

scripts/setup.sh --windows
scripts/enable_debian_sources.sh
mkdir -p "$sources" "$builds"
rm -rf "$stage"
protobuf
qrencode
opencv
finish
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$sources" "$builds" "$work/stage"

if [ "$mode" = --make-cache ]; then
    # The same bytes from the same build: files in name order, of no owner, all of one time.
    tarball=$work/grading-libraries-mingw64.tar.xz
    tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$work" -cf - "$name" |
        xz -9 -T1 >"$tarball"
    echo "Packed $tarball ($(du -h "$tarball" | cut -f1)), SHA-256 $(sha256sum "$tarball" | cut -d' ' -f1)"
fi
