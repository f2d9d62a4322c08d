# Finds what grading needs and sets MIVORA_GRADING_LIBRARIES_FOUND: OpenCV's core, imgproc and
# dnn, a QR code reader, zlib, libqrencode as the target mivora_qrencode, and Poppler's C++
# library as the target mivora_poppler, which draws the pages of scanned PDFs.
# On Linux they are Debian's packages, with OpenCV's imgcodecs too (the grading tests read JPEG
# with it), and the codes are read with zxing-cpp (ZXing::ZXing): OpenCV's own reader,
# wechat_qrcode, comes in Debian only with the contrib modules, which bring Qt 5, HDF5 and
# Tesseract along. On Windows they are the static libraries that scripts/build_windows_grading.sh
# unpacks or builds, wechat_qrcode among them (Debian's archive serves no zxing-cpp source to
# cross-build), and zlib is Debian's libz-mingw-w64-dev, linked statically as well: grading then
# needs no library beside the program. A Windows build without Poppler's part of them grades
# pictures and refuses PDFs.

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
    set(MIVORA_WINDOWS_PDF_PREFIX
        ${PROJECT_SOURCE_DIR}/build-windows-grading/pdf-libraries-windows
        CACHE PATH "Poppler's C++ library for Windows (scripts/build_windows_grading.sh)")
    list(APPEND CMAKE_FIND_ROOT_PATH ${MIVORA_WINDOWS_PDF_PREFIX})
    find_path(POPPLER_CPP_INCLUDE_DIR poppler-document.h PATH_SUFFIXES poppler/cpp)
    # In the order they are linked: each uses the ones after it.
    set(poppler_parts poppler-cpp poppler freetype jpeg no_iconv)
    set(poppler_libraries)
    foreach(part IN LISTS poppler_parts)
        find_library(POPPLER_PART_${part} lib${part}.a)
        list(APPEND poppler_libraries ${POPPLER_PART_${part}})
    endforeach()
    if(POPPLER_CPP_INCLUDE_DIR AND NOT "${poppler_libraries}" MATCHES "NOTFOUND" AND ZLIB_FOUND)
        add_library(mivora_poppler INTERFACE)
        target_include_directories(mivora_poppler SYSTEM INTERFACE ${POPPLER_CPP_INCLUDE_DIR})
        # Its headers would otherwise ask for the functions from a DLL.
        target_compile_definitions(mivora_poppler INTERFACE POPPLER_CPP_STATIC_DEFINE)
        target_link_libraries(mivora_poppler INTERFACE ${poppler_libraries} ZLIB::ZLIB gdi32)
    endif()
else()
    find_package(OpenCV QUIET COMPONENTS core imgproc dnn imgcodecs)
    find_package(ZXing QUIET)
    find_package(ZLIB QUIET)
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(QRENCODE QUIET IMPORTED_TARGET libqrencode)
        pkg_check_modules(POPPLER QUIET IMPORTED_TARGET poppler-cpp)
    endif()
    if(QRENCODE_FOUND)
        add_library(mivora_qrencode INTERFACE)
        target_link_libraries(mivora_qrencode INTERFACE PkgConfig::QRENCODE)
    endif()
    if(POPPLER_FOUND)
        add_library(mivora_poppler INTERFACE)
        target_link_libraries(mivora_poppler INTERFACE PkgConfig::POPPLER)
    endif()
endif()

if(OpenCV_FOUND AND ZLIB_FOUND AND TARGET mivora_qrencode AND (WIN32 OR TARGET mivora_poppler)
   AND (WIN32 OR TARGET ZXing::ZXing))
    set(MIVORA_GRADING_LIBRARIES_FOUND TRUE)
else()
    set(MIVORA_GRADING_LIBRARIES_FOUND FALSE)
endif()
