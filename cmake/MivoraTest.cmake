# Registers one test executable with CTest. Every test runs on Qt's offscreen platform and
# under one fixed locale, so results never depend on the desktop or the machine's language.
# They carry the label "unit", which the sanitizer run selects.
#
# A SKIPPABLE test that reports a QtTest "SKIP" is shown as skipped rather than passed.
#
#   mivora_add_test(NAME name [SKIPPABLE] SOURCES file... LIBRARIES target...)
function(mivora_add_test)
    cmake_parse_arguments(ARG "SKIPPABLE" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES})
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS unit
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;LANGUAGE=")
    if(ARG_SKIPPABLE)
        set_tests_properties(${ARG_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP   : ")
    endif()
endfunction()
