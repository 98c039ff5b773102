# The software centre's metadata and the Debian package (included by cmake/Install.cmake).
#   P/share/metainfo/<id>.metainfo.xml        what a software centre shows (AppStream)
#   P/share/doc/plumwick/copyright, changelog.gz
# `cpack --config build/CPackConfig.cmake` (scripts/package) turns the installed tree into
# plumwick_<version>_<arch>.deb, its dependencies computed from the shared libraries the game
# links (dpkg-shlibdeps) plus what it opens at run time (fonts, GL).

# The version lives in the code, where replay files read it.
file(STRINGS "${CMAKE_SOURCE_DIR}/app/GameVersion.h" version_line REGEX "kGameVersion = \"")
string(REGEX REPLACE ".*kGameVersion = \"([^\"]+)\".*" "\\1" PLUMWICK_VERSION "${version_line}")
if(NOT PLUMWICK_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "app/GameVersion.h: no version found (kGameVersion = \"X.Y.Z\")")
endif()

set(PLUMWICK_SCREENSHOT_BASE_URL "https://plumwick.example/docs/" CACHE STRING
    "Web address of the docs/ folder, where a software centre fetches the screenshots")
set(PLUMWICK_PACKAGE_MAINTAINER "The plumwick developers <developers@plumwick.example>" CACHE STRING
    "Maintainer of the Debian package")

set(metainfo_template "${CMAKE_SOURCE_DIR}/packaging/${PLUMWICK_APP_ID}.metainfo.xml.in")
file(READ "${metainfo_template}" metainfo_text)
string(REGEX MATCH "<release version=\"[^\"]+\"" newest_release "${metainfo_text}")
if(NOT newest_release STREQUAL "<release version=\"${PLUMWICK_VERSION}\"")
  message(FATAL_ERROR "${metainfo_template}: the newest release must be the game's version ${PLUMWICK_VERSION}")
endif()
set(PLUMWICK_METAINFO "${CMAKE_BINARY_DIR}/packaging/${PLUMWICK_APP_ID}.metainfo.xml")
configure_file("${metainfo_template}" "${PLUMWICK_METAINFO}" @ONLY)
install(FILES "${PLUMWICK_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Debian's place for the licence and the changelog (compressed without a name or a time in it).
set(changelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
execute_process(COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/changelog" OUTPUT_FILE "${changelog}"
                RESULT_VARIABLE gzip_failed)
if(gzip_failed)
  message(FATAL_ERROR "gzip cannot compress packaging/changelog")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog"
             "${CMAKE_SOURCE_DIR}/app/GameVersion.h")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${changelog}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/plumwick")
set(manual "${CMAKE_BINARY_DIR}/packaging/plumwick.6.gz")
execute_process(COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/plumwick.6" OUTPUT_FILE "${manual}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/plumwick.6")
install(FILES "${manual}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plumwick)
set(CPACK_PACKAGE_VERSION "${PLUMWICK_VERSION}")
set(CPACK_PACKAGE_CONTACT "${PLUMWICK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-puzzle game for young children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A quiet game for children of about three to six: each level is a picture
that the child puts together from a few large jigsaw pieces and then wakes
up by tapping, dragging, rubbing and turning things, until the level's
animal comes out and says its name. Twelve levels, nine languages, no
network, no score and no timer.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time: the Latin and Cyrillic face and the Japanese one (through fontconfig), and
# the GL libraries SDL opens for the window (GLX) and for drawing without a display (EGL).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-ipafont-gothic, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's place for games: /usr/games.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/PackageGamesDir.cmake")
include(CPack)
