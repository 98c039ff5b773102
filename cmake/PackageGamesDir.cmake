# Run by CPack (CPACK_PRE_BUILD_SCRIPTS, see cmake/Package.cmake) on the tree it installed for
# the Debian package, before it packs it: Debian keeps games in /usr/games, so the executable
# moves there from /usr/bin and the desktop entry names it there. The game finds its content
# from its own folder (../share/plumwick), which is the same from either.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${usr}/bin/plumwick")
  message(FATAL_ERROR "No usr/bin/plumwick in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/plumwick" "${usr}/games/plumwick")
file(REMOVE_RECURSE "${usr}/bin")  # empty now
file(GLOB entries "${usr}/share/applications/*.desktop")
foreach(entry IN LISTS entries)
  file(READ "${entry}" text)
  string(REPLACE "=/usr/bin/plumwick" "=/usr/games/plumwick" text "${text}")
  file(WRITE "${entry}" "${text}")
endforeach()
