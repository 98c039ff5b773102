# Art: every picture under content/art is an SVG source, rasterised at build time with
# rsvg-convert into ${PLUMWICK_BUILD_CONTENT}/resources/<the same path>.png, at the size the SVG
# declares, then compressed by compress_png.cmake: losslessly, and sprites with transparency to a
# palette where that keeps them within quality 90 (together half of what rsvg-convert writes).
# content/art/Logo/logo.svg becomes build/content/resources/Logo/logo.png, which the game loads as
# the resource "Logo/logo".
#
# Each picture is written to a temporary file first and renamed when complete, so that a failed
# or interrupted rasterisation never leaves a half-written PNG that looks up to date.
find_program(PLUMWICK_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PLUMWICK_OPTIPNG optipng REQUIRED)
find_program(PLUMWICK_PNGQUANT pngquant REQUIRED)

set(PLUMWICK_ART_ROOT "${CMAKE_CURRENT_SOURCE_DIR}/art")
file(GLOB_RECURSE PLUMWICK_ART_SOURCES CONFIGURE_DEPENDS "${PLUMWICK_ART_ROOT}/*.svg")

set(PLUMWICK_ART_OUTPUTS)
foreach(svg IN LISTS PLUMWICK_ART_SOURCES)
  file(RELATIVE_PATH relative "${PLUMWICK_ART_ROOT}" "${svg}")
  string(REGEX REPLACE "\\.svg$" ".png" relative_png "${relative}")
  set(png "${PLUMWICK_BUILD_CONTENT}/resources/${relative_png}")
  get_filename_component(png_dir "${png}" DIRECTORY)
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${png_dir}"
    COMMAND ${PLUMWICK_RSVG_CONVERT} --format=png --output "${png}.part" "${svg}"
    COMMAND ${CMAKE_COMMAND} -D OPTIPNG=${PLUMWICK_OPTIPNG} -D PNGQUANT=${PLUMWICK_PNGQUANT} -D PNG=${png}.part
            -P ${CMAKE_CURRENT_SOURCE_DIR}/compress_png.cmake
    COMMAND ${CMAKE_COMMAND} -E rename "${png}.part" "${png}"
    DEPENDS "${svg}" ${CMAKE_CURRENT_SOURCE_DIR}/compress_png.cmake
    COMMENT "Rasterising art/${relative}"
    VERBATIM)
  list(APPEND PLUMWICK_ART_OUTPUTS "${png}")
endforeach()

add_custom_target(plumwick_art DEPENDS ${PLUMWICK_ART_OUTPUTS})
add_dependencies(plumwick_content plumwick_art)
