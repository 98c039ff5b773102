# Gathers what the page's data file holds into OUT (run as cmake -P by cmake/Web.cmake):
#   OUT/source  the content's checked-in files the game reads (JSON), without the SVG art sources
#   OUT/build   the content the desktop build made (rasterised art, sounds, jigsaw packs)
#   OUT/fonts   the font files FONTS, under their own names
foreach(var SOURCE BUILT)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "WebPack: ${var} is not a folder: \"${${var}}\"")
  endif()
endforeach()
if(NOT OUT)
  message(FATAL_ERROR "WebPack: no OUT folder given")
endif()
if(NOT EXISTS "${BUILT}/resources")
  message(FATAL_ERROR "WebPack: ${BUILT} has no built content (build the desktop's plumwick_content first)")
endif()

file(GLOB_RECURSE source_files RELATIVE "${SOURCE}" "${SOURCE}/*.json")
foreach(f IN LISTS source_files)
  get_filename_component(dir "${OUT}/source/${f}" DIRECTORY)
  file(COPY "${SOURCE}/${f}" DESTINATION "${dir}")
endforeach()

file(COPY "${BUILT}/" DESTINATION "${OUT}/build" PATTERN "CMakeFiles" EXCLUDE PATTERN "*.cmake" EXCLUDE
  PATTERN "*.part" EXCLUDE)

file(MAKE_DIRECTORY "${OUT}/fonts")
foreach(font IN LISTS FONTS)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "WebPack: no font file ${font} (scripts/setup installs the fonts)")
  endif()
  file(COPY "${font}" DESTINATION "${OUT}/fonts" FOLLOW_SYMLINK_CHAIN)
endforeach()
