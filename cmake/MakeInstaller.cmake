# Makes the setup program from the portable folder, as `cmake --build <windows build> --target
# installer` runs it (cmake -P, with the definitions below). The setup program installs exactly
# the files of the install manifest, and its uninstaller removes exactly those.
#   BUILD_DIR   the Windows build folder; BUNDLE_DIR the portable folder installed from it
#   SOURCE_DIR  the sources; DISPLAY_NAME the program's name; OUTPUT the setup program to write
cmake_minimum_required(VERSION 3.25)
foreach(required BUILD_DIR BUNDLE_DIR SOURCE_DIR DISPLAY_NAME OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "MakeInstaller.cmake needs -D${required}=…")
    endif()
endforeach()

file(REMOVE_RECURSE ${BUNDLE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${BUNDLE_DIR}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${BUILD_DIR}/install_manifest.txt installed)
list(SORT installed)

set(installer ${BUILD_DIR}/installer)
set(files "")
set(folders "")
set(size 0)
foreach(path IN LISTS installed)
    cmake_path(SET path NORMALIZE "${path}")
    file(RELATIVE_PATH relative ${BUNDLE_DIR} ${path})
    get_filename_component(name ${relative} NAME)
    get_filename_component(folder ${relative} DIRECTORY)
    set(windows_folder "")
    if(folder)
        string(REPLACE "/" "\\" windows_folder "\\${folder}")
        list(APPEND folders "${windows_folder}")
        # Every folder above it too, so that each is removed once empty.
        while(folder MATCHES "/")
            get_filename_component(folder ${folder} DIRECTORY)
            string(REPLACE "/" "\\" parent "\\${folder}")
            list(APPEND folders "${parent}")
        endwhile()
    endif()
    string(APPEND files "\${MivoraFile} \"${windows_folder}\" \"${name}\" \"${path}\"\n")
    file(SIZE ${path} bytes)
    math(EXPR size "${size} + ${bytes}")
endforeach()
file(WRITE ${installer}/files.nsh "${files}")
# Folders deepest first, each removed only if it is then empty.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
set(folder_lines "")
foreach(folder IN LISTS folders)
    string(APPEND folder_lines "\${MivoraFolder} \"${folder}\"\n")
endforeach()
file(WRITE ${installer}/folders.nsh "${folder_lines}")

# The licence page: a word in Chinese before the licence's own text, in UTF-8 with its mark.
file(READ ${SOURCE_DIR}/LICENSE LICENCE)
string(REGEX REPLACE "\n$" "" LICENCE "${LICENCE}") # configure_file ends the file with one
configure_file(${SOURCE_DIR}/installer/license-page.txt.in ${installer}/license-lf.txt @ONLY)
file(READ ${installer}/license-lf.txt page)
string(REPLACE "\n" "\r\n" page "${page}")
file(WRITE ${installer}/license.txt "${page}")

math(EXPR size_kb "(${size} + 1023) / 1024")
execute_process(
    COMMAND makensis -V2 -INPUTCHARSET UTF8 -DIDENTITY=${installer}/identity.nsh
            -DICON=${SOURCE_DIR}/resources/mivora.ico -DLICENSE=${installer}/license.txt
            -DFILES=${installer}/files.nsh -DFOLDERS=${installer}/folders.nsh
            -DSIZE_KB=${size_kb} -DOUTFILE=${OUTPUT} ${SOURCE_DIR}/installer/mivora.nsi
    COMMAND_ERROR_IS_FATAL ANY)
