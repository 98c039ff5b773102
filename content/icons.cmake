# Icons: the game's icon is the logo's plum, cut square out of art/Logo/logo.svg (the name beside
# it clipped away) into a generated SVG that rsvg-convert rasterises at the sizes desktops ask
# for. They are laid out as the desktop's icon theme expects, in
# ${CMAKE_BINARY_DIR}/icons/hicolor/<N>x<N>/apps/<id>.png and scalable/apps/<id>.svg, the tree
# installed under share/icons; the window's own icon, the 128-pixel one, goes into the generated
# content as icon.png (the game reads it from its content, wherever that was installed).
set(PLUMWICK_ICON_LOGO "${CMAKE_CURRENT_SOURCE_DIR}/art/Logo/logo.svg")
set(PLUMWICK_ICON_THEME "${CMAKE_BINARY_DIR}/icons/hicolor")
set(PLUMWICK_ICON_SIZES 16 24 32 48 64 128 256 512)
set(PLUMWICK_WINDOW_ICON_SIZE 128)
# The square around the plum and the left edge of the name, in the logo's units.
set(PLUMWICK_ICON_VIEW_BOX "-12 38 396 396")
set(PLUMWICK_ICON_CLIP_RIGHT 356)

set(icon_svg "${PLUMWICK_ICON_THEME}/scalable/apps/${PLUMWICK_APP_ID}.svg")
add_custom_command(
  OUTPUT "${icon_svg}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PLUMWICK_ICON_THEME}/scalable/apps"
  COMMAND ${CMAKE_COMMAND} -DLOGO=${PLUMWICK_ICON_LOGO} -DOUTPUT=${icon_svg}
          "-DVIEW_BOX=${PLUMWICK_ICON_VIEW_BOX}" -DCLIP_RIGHT=${PLUMWICK_ICON_CLIP_RIGHT}
          -P ${CMAKE_SOURCE_DIR}/cmake/SquareIcon.cmake
  DEPENDS "${PLUMWICK_ICON_LOGO}" ${CMAKE_SOURCE_DIR}/cmake/SquareIcon.cmake
  COMMENT "Cutting the icon out of the logo"
  VERBATIM)

set(PLUMWICK_ICON_OUTPUTS "${icon_svg}")
foreach(size IN LISTS PLUMWICK_ICON_SIZES)
  set(png "${PLUMWICK_ICON_THEME}/${size}x${size}/apps/${PLUMWICK_APP_ID}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PLUMWICK_ICON_THEME}/${size}x${size}/apps"
    COMMAND ${PLUMWICK_RSVG_CONVERT} --format=png --width=${size} --height=${size} --output "${png}.part" "${icon_svg}"
    COMMAND ${CMAKE_COMMAND} -E rename "${png}.part" "${png}"
    DEPENDS "${icon_svg}"
    COMMENT "Rasterising the ${size}x${size} icon"
    VERBATIM)
  list(APPEND PLUMWICK_ICON_OUTPUTS "${png}")
  if(size EQUAL PLUMWICK_WINDOW_ICON_SIZE)
    set(window_icon "${PLUMWICK_BUILD_CONTENT}/icon.png")
    add_custom_command(
      OUTPUT "${window_icon}"
      COMMAND ${CMAKE_COMMAND} -E copy "${png}" "${window_icon}.part"
      COMMAND ${CMAKE_COMMAND} -E rename "${window_icon}.part" "${window_icon}"
      DEPENDS "${png}"
      COMMENT "Copying the window's icon into the content"
      VERBATIM)
    list(APPEND PLUMWICK_ICON_OUTPUTS "${window_icon}")
  endif()
endforeach()

add_custom_target(plumwick_icons DEPENDS ${PLUMWICK_ICON_OUTPUTS})
add_dependencies(plumwick_content plumwick_icons)
