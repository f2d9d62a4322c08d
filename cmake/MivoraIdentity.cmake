# The program's identity: the version in project(), the rest in these cache variables. Every
# artefact takes them from here: the code through the generated header identity/program_identity.h
# (the target mivora::identity), the desktop entry, AppStream metadata, manual pages, Debian files,
# the Windows version resource and the setup program through configure_file.
set(MIVORA_DISPLAY_NAME "Mivora生成器" CACHE STRING "The program's name as users see it")
set(MIVORA_ORGANIZATION "Mivora" CACHE STRING
    "Who publishes the program; it also names where the settings are kept")
set(MIVORA_APP_ID "cn.mivora.generator" CACHE STRING
    "The reverse-DNS id of the desktop entry, the icons and the AppStream metadata")
set(MIVORA_RELEASE_DATE "2026-12-13" CACHE STRING "The release's date, YYYY-MM-DD")
set(MIVORA_CONTACT "maintainer@mivora.example" CACHE STRING "Where users write to")
set(MIVORA_COPYRIGHT_YEAR "2026" CACHE STRING "The year in the copyright line")
set(MIVORA_COPYRIGHT "Copyright © ${MIVORA_COPYRIGHT_YEAR} ${MIVORA_ORGANIZATION}")

# The release date as Debian's changelog writes it: "Sun, 13 Dec 2026 12:00:00 +0000".
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_parts "${MIVORA_RELEASE_DATE}")
if(NOT date_parts)
    message(FATAL_ERROR "MIVORA_RELEASE_DATE must be YYYY-MM-DD, not ${MIVORA_RELEASE_DATE}")
endif()
set(release_year ${CMAKE_MATCH_1})
math(EXPR release_month "${CMAKE_MATCH_2}")
math(EXPR release_day "${CMAKE_MATCH_3}")
# The weekday by Zeller's congruence, so that no tool outside CMake is needed.
set(month ${release_month})
set(year ${release_year})
if(month LESS 3)
    math(EXPR month "${month} + 12")
    math(EXPR year "${year} - 1")
endif()
math(EXPR weekday "(${release_day} + (13 * (${month} + 1)) / 5 + ${year} + ${year} / 4 - ${year} / 100 + ${year} / 400) % 7")
set(weekdays Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
math(EXPR month_index "${release_month} - 1")
list(GET months ${month_index} month_name)
if(release_day LESS 10)
    set(release_day "0${release_day}")
endif()
set(MIVORA_RELEASE_DATE_RFC2822 "${weekday_name}, ${release_day} ${month_name} ${release_year} 12:00:00 +0000")

set(identity_header ${PROJECT_BINARY_DIR}/generated/identity/program_identity.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/identity/program_identity.h.in ${identity_header} @ONLY)
add_library(mivora_identity INTERFACE)
target_include_directories(mivora_identity INTERFACE ${PROJECT_BINARY_DIR}/generated)
add_library(mivora::identity ALIAS mivora_identity)

# The Windows version resource and the setup program's share, made on every system so that one
# check sees every artefact (they are used by the Windows build: app/, scripts/build_windows.sh).
set(MIVORA_ICO ${PROJECT_SOURCE_DIR}/resources/mivora.ico)
configure_file(${PROJECT_SOURCE_DIR}/resources/mivora.rc.in ${PROJECT_BINARY_DIR}/app/mivora.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/installer/identity.nsh.in
               ${PROJECT_BINARY_DIR}/installer/identity.nsh @ONLY)
