# Finds what grading needs and sets MIVORA_GRADING_LIBRARIES_FOUND: OpenCV's core, imgproc,
# wechat_qrcode and dnn, zlib, libqrencode as the target mivora_qrencode, and on Linux Poppler's
# Qt 6 library (PkgConfig::POPPLER) for scanned PDFs.
# On Linux they are Debian's packages, with OpenCV's imgcodecs too: the grading tests read JPEG
# with it. On Windows they are the static libraries that scripts/build_windows_grading.sh unpacks
# or builds, and zlib is Debian's libz-mingw-w64-dev, linked statically as well: grading then
# needs no library beside the program. There is no Poppler for Windows yet: grading reads
# pictures there, not PDFs.

if(WIN32)
    set(MIVORA_WINDOWS_GRADING_PREFIX
        ${PROJECT_SOURCE_DIR}/build-windows-grading/grading-libraries-windows
        CACHE PATH "The libraries that grading needs on Windows (scripts/build_windows_grading.sh)")
    # Searched as the compiler's own folder is: its include/ and lib/, never the host's.
    list(APPEND CMAKE_FIND_ROOT_PATH ${MIVORA_WINDOWS_GRADING_PREFIX})
    find_package(OpenCV QUIET COMPONENTS core imgproc wechat_qrcode dnn)
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB QUIET)
    find_path(QRENCODE_INCLUDE_DIR qrencode.h)
    find_library(QRENCODE_LIBRARY libqrencode.a)
    if(QRENCODE_INCLUDE_DIR AND QRENCODE_LIBRARY)
        add_library(mivora_qrencode INTERFACE)
        target_include_directories(mivora_qrencode SYSTEM INTERFACE ${QRENCODE_INCLUDE_DIR})
        target_link_libraries(mivora_qrencode INTERFACE ${QRENCODE_LIBRARY})
    endif()
else()
    find_package(OpenCV QUIET COMPONENTS core imgproc wechat_qrcode dnn imgcodecs)
    find_package(ZLIB QUIET)
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(QRENCODE QUIET IMPORTED_TARGET libqrencode)
        pkg_check_modules(POPPLER QUIET IMPORTED_TARGET poppler-qt6)
    endif()
    if(QRENCODE_FOUND)
        add_library(mivora_qrencode INTERFACE)
        target_link_libraries(mivora_qrencode INTERFACE PkgConfig::QRENCODE)
    endif()
endif()

if(OpenCV_FOUND AND ZLIB_FOUND AND TARGET mivora_qrencode AND (WIN32 OR POPPLER_FOUND))
    set(MIVORA_GRADING_LIBRARIES_FOUND TRUE)
else()
    set(MIVORA_GRADING_LIBRARIES_FOUND FALSE)
endif()
