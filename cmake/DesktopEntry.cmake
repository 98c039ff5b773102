# Install-time script (install(SCRIPT), see Install.cmake): writes the desktop entry for the
# prefix being installed to, lists it in the install manifest like every installed file, and
# checks it with desktop-file-validate where that is installed. Install.cmake sets
# PLUMWICK_DESKTOP_TEMPLATE, PLUMWICK_APP_ID, PLUMWICK_BINDIR, PLUMWICK_APPLICATIONS_DIR and
# PLUMWICK_DESKTOP_FILE_VALIDATE before it runs.
foreach(dir BINDIR APPLICATIONS_DIR)
  if(NOT IS_ABSOLUTE "${PLUMWICK_${dir}}")
    set(PLUMWICK_${dir} "${CMAKE_INSTALL_PREFIX}/${PLUMWICK_${dir}}")
  endif()
endforeach()
# What the entry's Exec and TryExec name: the installed game, where it runs from (no DESTDIR).
set(PLUMWICK_DESKTOP_EXEC "${PLUMWICK_BINDIR}/plumwick")
set(entry "$ENV{DESTDIR}${PLUMWICK_APPLICATIONS_DIR}/${PLUMWICK_APP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${PLUMWICK_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
if(PLUMWICK_DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${PLUMWICK_DESKTOP_FILE_VALIDATE}" "${entry}" RESULT_VARIABLE invalid)
  if(invalid)
    message(FATAL_ERROR "desktop-file-validate rejects ${entry}")
  endif()
endif()
