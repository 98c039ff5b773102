# Installing the game: `cmake --install build --prefix P` puts
#   P/bin/plumwick                                      the game
#   P/share/plumwick/                                   its content: project settings, scenes, resources
#                                                       (checked-in and generated), the window icon
#   P/share/applications/<id>.desktop                   the desktop entry (<id>: the application identifier)
#   P/share/icons/hicolor/<N>x<N>/apps/<id>.png         the icons, and scalable/apps/<id>.svg
# The game finds its content from its own folder (../share/plumwick, see app/ContentLocation.h),
# so the prefix may be chosen at install time and the installed tree moved as a whole.
include(GNUInstallDirs)

set(PLUMWICK_INSTALL_CONTENT_DIR "${CMAKE_INSTALL_DATADIR}/plumwick")
file(RELATIVE_PATH PLUMWICK_INSTALLED_CONTENT "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/plumwick")
target_compile_definitions(plumwick PRIVATE PLUMWICK_INSTALLED_CONTENT="${PLUMWICK_INSTALLED_CONTENT}")

install(TARGETS plumwick RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The installed game carries no debug sections: they are two thirds of the binary. The build keeps
# them in plumwick.debug beside its own binary, which the installed one names (.gnu_debuglink), and
# `cmake --install build --component debug` puts that file where a debugger looks for it: under
# lib/debug/ followed by the binary's folder (/usr/lib/debug/usr/bin for the prefix /usr).
set(PLUMWICK_DEBUG_FILE "$<TARGET_FILE:plumwick>.debug")
add_custom_command(TARGET plumwick POST_BUILD
  COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:plumwick>" "${PLUMWICK_DEBUG_FILE}"
  VERBATIM)
install(CODE "
  set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:plumwick>\")
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-all
                          \"--add-gnu-debuglink=${PLUMWICK_DEBUG_FILE}\" \"\${installed}\"
                  RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR \"cannot strip \${installed}\")
  endif()")
install(FILES "${PLUMWICK_DEBUG_FILE}" DESTINATION "lib/debug${CMAKE_INSTALL_FULL_BINDIR}"
        COMPONENT debug EXCLUDE_FROM_ALL)

# The checked-in content without what only the build reads (the SVG art it rasterises, its
# CMake files), then the generated content without the build's own files.
install(DIRECTORY "${PLUMWICK_SOURCE_CONTENT}/" DESTINATION "${PLUMWICK_INSTALL_CONTENT_DIR}"
        PATTERN "art" EXCLUDE
        PATTERN "*.cmake" EXCLUDE
        PATTERN "CMakeLists.txt" EXCLUDE)
install(DIRECTORY "${PLUMWICK_BUILD_CONTENT}/" DESTINATION "${PLUMWICK_INSTALL_CONTENT_DIR}"
        PATTERN "CMakeFiles" EXCLUDE
        PATTERN "Makefile" EXCLUDE
        PATTERN "*.cmake" EXCLUDE
        PATTERN "*.part" EXCLUDE)

install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons"
        PATTERN "*.part" EXCLUDE)

# The desktop entry names the executable by its full path, known only once the prefix is: it is
# written at install time by cmake/DesktopEntry.cmake.
find_program(PLUMWICK_DESKTOP_FILE_VALIDATE desktop-file-validate)
install(CODE "
  set(PLUMWICK_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/plumwick.desktop.in\")
  set(PLUMWICK_APP_ID \"${PLUMWICK_APP_ID}\")
  set(PLUMWICK_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(PLUMWICK_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(PLUMWICK_DESKTOP_FILE_VALIDATE \"${PLUMWICK_DESKTOP_FILE_VALIDATE}\")")
install(SCRIPT "${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake")
