# A Debian package of the installed program. Library dependencies are read from the binary;
# the font, Qt's Chinese texts and the plugin that opens the window on X11 and Wayland are named
# here because nothing links against them (the plugin is only recommended by Qt's GUI library, so
# an install without recommendations would leave a program that cannot show its window).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mivora)
set(CPACK_PACKAGE_VENDOR "${MIVORA_ORGANIZATION}")
set(CPACK_PACKAGE_CONTACT "${MIVORA_ORGANIZATION} <${MIVORA_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic exercise sheets for primary-school pupils")
# Lines of at most 80 characters, as Debian's policy asks.
set(CPACK_PACKAGE_DESCRIPTION
    "Makes numbered addition, subtraction, multiplication and division exercises\nwith their answers, saves both sheets as GBK text files, and prints them or\nexports them as PDF. The interface is in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
