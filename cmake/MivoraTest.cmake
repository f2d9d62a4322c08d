# Registers one test executable with CTest (a GoogleTest one as one entry a test). Every test
# runs on Qt's offscreen platform and under one fixed locale, so results never depend on the
# desktop or the machine's language.
# They carry the label "unit", which the sanitizer run selects.
#
# A SKIPPABLE test that reports a QtTest "SKIP" is shown as skipped rather than passed.
#
#   mivora_add_test(NAME name [SKIPPABLE] SOURCES file... LIBRARIES target...)
# What every test shares: includes from the source root ("tests/fixtures/fixture_sheets.h") and
# where the kept sheets are.
add_library(mivora_test_support INTERFACE)
target_include_directories(mivora_test_support INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(mivora_test_support INTERFACE
    MIVORA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")

include(GoogleTest)

function(mivora_add_test)
    cmake_parse_arguments(ARG "SKIPPABLE" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} mivora_test_support)
    set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;LANGUAGE=")
    # A GoogleTest binary is one CTest entry a test, so that a failure names its test.
    if("GTest::gtest_main" IN_LIST ARG_LIBRARIES)
        string(REPLACE ";" "\\;" listed_environment "${environment}")
        gtest_discover_tests(${ARG_NAME} TEST_PREFIX ${ARG_NAME}. NO_PRETTY_VALUES
            PROPERTIES LABELS unit ENVIRONMENT "${listed_environment}")
        return()
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS unit ENVIRONMENT "${environment}")
    if(ARG_SKIPPABLE)
        set_tests_properties(${ARG_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP   : ")
    endif()
endfunction()
