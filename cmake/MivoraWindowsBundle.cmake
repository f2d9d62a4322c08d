# The portable Windows folder, made by the install rules and packed by CPack as
# mivora-<version>-windows-x64.zip: the program, the Qt libraries and plugins it loads, the
# compiler's runtime libraries, Qt's Chinese texts, a qt.conf that points Qt at them, and the
# licences of all of it.

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              $<TARGET_FILE:Qt6::PrintSupport>
        DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> DESTINATION plugins/imageformats)

# The runtime libraries that the compiler links the program against, where the compiler has them.
foreach(library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${library} is")
    endif()
    install(FILES ${path} DESTINATION .)
endforeach()

# Qt's own texts (buttons of its dialogs) in Chinese; the file is the same on every system.
install(FILES ${QT_HOST_PATH}/share/qt6/translations/qtbase_zh_CN.qm DESTINATION translations)

# Text files for Notepad: CR LF, and UTF-8 marked as such where they hold Chinese.
function(mivora_windows_text output text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${output} "${text}")
endfunction()

mivora_windows_text(${CMAKE_CURRENT_BINARY_DIR}/qt.conf
    "[Paths]\nPlugins = plugins\nTranslations = translations\n")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
mivora_windows_text(${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt "${licence}")

# The notices (their head begins with UTF-8's mark) name the exact sources, as
# scripts/windows_source_versions pins them, and append every licence text, from Debian's own
# files.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/windows_source_versions pins REGEX "^[A-Z_]+=")
execute_process(COMMAND dpkg-query -W -f=\${Version} libz-mingw-w64-dev
                OUTPUT_VARIABLE ZLIB_VERSION)
list(APPEND pins "ZLIB_VERSION=${ZLIB_VERSION}")
# Puts each pin's value for its @NAME@ in the variable `text`.
function(mivora_fill_pins text)
    set(filled "${${text}}")
    foreach(pin ${pins})
        string(FIND "${pin}" "=" equals)
        string(SUBSTRING "${pin}" 0 ${equals} name)
        math(EXPR value_start "${equals} + 1")
        string(SUBSTRING "${pin}" ${value_start} -1 value)
        string(REPLACE "@${name}@" "${value}" filled "${filled}")
    endforeach()
    set(${text} "${filled}" PARENT_SCOPE)
endfunction()
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-translations-l10n
                OUTPUT_VARIABLE translations_version)
file(READ ${PROJECT_SOURCE_DIR}/installer/third-party-notices.txt notices)
string(REPLACE "@MIVORA_DISPLAY_NAME@" "${MIVORA_DISPLAY_NAME}" notices "${notices}")
string(REPLACE "@QT_VERSION@" "${Qt6_VERSION}" notices "${notices}")
mivora_fill_pins(notices)
string(REPLACE "@QT_TRANSLATIONS_VERSION@" "${translations_version}" notices "${notices}")
set(sections
    "Qt: Debian's copyright file for qt6-base|/usr/share/doc/libqt6core6/copyright"
    "Qt's translations: Debian's copyright file for qt6-translations-l10n|/usr/share/doc/qt6-translations-l10n/copyright"
    "GNU Lesser General Public License, version 3|/usr/share/common-licenses/LGPL-3"
    "GNU General Public License, version 3|/usr/share/common-licenses/GPL-3"
    "GCC's runtime libraries: Debian's copyright file for them|/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"
    "winpthreads: Debian's copyright file for mingw-w64|/usr/share/doc/mingw-w64-x86-64-dev/copyright")
# Grading's libraries, where the program has them built in: their versions as
# scripts/build_windows_grading.sh pins them, their licences from its folder.
set(grading_notices "")
set(grading_notices_chinese "")
# Appends installer/third-party-notices-NAME.txt and its Chinese -zh.txt to the grading notices.
macro(mivora_add_grading_notices name)
    file(READ ${PROJECT_SOURCE_DIR}/installer/third-party-notices-${name}.txt english)
    file(READ ${PROJECT_SOURCE_DIR}/installer/third-party-notices-${name}-zh.txt chinese)
    string(APPEND grading_notices "${english}")
    string(APPEND grading_notices_chinese "${chinese}")
endmacro()
if(TARGET mivora_grading)
    mivora_add_grading_notices(grading)
    if(TARGET mivora_poppler)
        mivora_add_grading_notices(pdf)
    endif()
    if(TARGET mivora_upload)
        mivora_add_grading_notices(upload)
        list(APPEND sections "cpp-httplib: its licence (MIT)|${MIVORA_HTTPLIB_DIR}/LICENSE")
    endif()
    string(APPEND grading_notices "\n")
endif()
if(TARGET mivora_gradebook)
    mivora_add_grading_notices(gradebook)
    list(APPEND sections "SQLite: Debian's copyright file for it|${MIVORA_SQLITE_DIR}/debian-copyright")
    if(MIVORA_SPREADSHEETS)
        mivora_add_grading_notices(spreadsheets)
        list(APPEND sections
            "minizip: Debian's copyright file for zlib's source, which holds it|${MIVORA_SPREADSHEETS_DIR}/minizip-debian-copyright"
            "libxlsxwriter: Debian's copyright file for it|${MIVORA_SPREADSHEETS_DIR}/libxlsxwriter-debian-copyright")
    endif()
endif()
if(TARGET mivora_grading)
    mivora_fill_pins(grading_notices)
    mivora_fill_pins(grading_notices_chinese)
    set(licenses ${MIVORA_WINDOWS_GRADING_PREFIX}/share/licenses)
    list(APPEND sections
        "OpenCV: its licence (Apache License, version 2.0)|${licenses}/opencv4/LICENSE"
        "OpenCV: SoftFloat's licence|${licenses}/opencv4/SoftFloat-COPYING.txt"
        "OpenCV: Debian's copyright file for it|${licenses}/opencv4/debian-copyright"
        "Protocol Buffers: its licence|${licenses}/protobuf/LICENSE"
        "Protocol Buffers: Debian's copyright file for it|${licenses}/protobuf/debian-copyright"
        "libqrencode: GNU Lesser General Public License, version 2.1|${licenses}/qrencode/COPYING"
        "zlib: Debian's copyright file for libz-mingw-w64-dev|/usr/share/doc/libz-mingw-w64-dev/copyright")
    if(TARGET mivora_poppler)
        set(licenses ${MIVORA_WINDOWS_PDF_PREFIX}/share/licenses)
        list(APPEND sections
            "Poppler: GNU General Public License, version 2|${licenses}/poppler/COPYING"
            "Poppler: Debian's copyright file for it|${licenses}/poppler/debian-copyright"
            "FreeType: the FreeType License|${licenses}/freetype/FTL.TXT"
            "FreeType: Debian's copyright file for it|${licenses}/freetype/debian-copyright"
            "libjpeg-turbo: its licences|${licenses}/libjpeg-turbo/LICENSE.md"
            "libjpeg-turbo: Debian's copyright file for it|${licenses}/libjpeg-turbo/debian-copyright")
    endif()
endif()
string(REPLACE "@GRADING_LIBRARIES@" "${grading_notices}" notices "${notices}")
string(REPLACE "@GRADING_LIBRARIES_ZH@" "${grading_notices_chinese}" notices "${notices}")
foreach(section ${sections})
    string(REPLACE "|" ";" section "${section}")
    list(GET section 0 title)
    list(GET section 1 source)
    file(READ ${source} text)
    string(LENGTH "${title}" length)
    string(REPEAT "=" ${length} rule)
    string(APPEND notices "\n\n${title}\n${rule}\n\n${text}")
endforeach()
mivora_windows_text(${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt "${notices}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
              ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
        DESTINATION .)

# Symbols are for debugging, not for users: the C++ library alone comes with 21 MB of them.
install(CODE "
    file(GLOB_RECURSE binaries \"\${CMAKE_INSTALL_PREFIX}/*.dll\" \"\${CMAKE_INSTALL_PREFIX}/*.exe\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \${binaries} COMMAND_ERROR_IS_FATAL ANY)")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME mivora-${PROJECT_VERSION}-windows-x64)

# The portable folder beside the build, and the setup program made from its install manifest.
set(bundle ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME})
add_custom_target(installer
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DBUNDLE_DIR=${bundle}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DDISPLAY_NAME=${MIVORA_DISPLAY_NAME}
            -DOUTPUT=${bundle}-setup.exe -P ${PROJECT_SOURCE_DIR}/cmake/MakeInstaller.cmake
    DEPENDS mivora
    COMMENT "The portable folder and its setup program"
    VERBATIM)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
