# Gathers what the page's data file holds into OUT (run as cmake -P by cmake/Web.cmake):
#   OUT/source  the content's checked-in files the game reads (JSON), without the SVG art sources
#   OUT/build   the content the desktop build made (rasterised art, sounds, jigsaw packs), but the
#               spoken names
#   OUT/levels  the levels' own pictures, sounds and jigsaw packs (resources/LATE), packed apart,
#               so that the page reaches the menu first and downloads these right after
#   OUT/voices/<Language>  each language's spoken names (resources/Voices/<Language>), packed
#               one file per language, so that the page loads the others after the game started
#   OUT/fonts   the font files FONTS, under their own names; those named in SUBSET (file names) cut
#               down to the characters the content's texts use, plus ASCII, kana and CJK punctuation,
#               with fontTools' subsetter run by PYTHON (the whole Japanese face is 4 MB compressed;
#               what the game writes with it is a few dozen glyphs)
cmake_policy(VERSION 3.25)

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

# The levels' folders of the built content (LevelN, the jigsaw packs): only a level reads them.
file(GLOB late_folders RELATIVE "${BUILT}/resources" "${BUILT}/resources/Level*" "${BUILT}/resources/Puzzles"
  "${BUILT}/resources/SmallPuzzles")
list(JOIN late_folders "|" late_pattern)
if(NOT late_folders)
  message(FATAL_ERROR "WebPack: ${BUILT}/resources has no level folders")
endif()

file(GLOB_RECURSE source_files RELATIVE "${SOURCE}" "${SOURCE}/*.json")
file(GLOB_RECURSE built_files "${BUILT}/resources/*")

# What goes in, by name and time: OUT is gathered again (and the page linked again, through
# OUT.manifest) only when that changed.
set(manifest "")
foreach(f IN LISTS source_files)
  file(TIMESTAMP "${SOURCE}/${f}" t "%s")
  string(APPEND manifest "${f} ${t}\n")
endforeach()
foreach(f IN LISTS built_files FONTS)
  file(TIMESTAMP "${f}" t "%s")
  string(APPEND manifest "${f} ${t}\n")
endforeach()
string(APPEND manifest "subset ${SUBSET}\n")
# This script too: a change in what goes where gathers again.
file(TIMESTAMP "${CMAKE_CURRENT_LIST_FILE}" t "%s")
string(APPEND manifest "${CMAKE_CURRENT_LIST_FILE} ${t}\n")
if(EXISTS "${OUT}.manifest" AND IS_DIRECTORY "${OUT}")
  file(READ "${OUT}.manifest" previous)
  if(previous STREQUAL manifest)
    return()
  endif()
endif()
file(REMOVE_RECURSE "${OUT}")
foreach(f IN LISTS source_files)
  get_filename_component(dir "${OUT}/source/${f}" DIRECTORY)
  file(COPY "${SOURCE}/${f}" DESTINATION "${dir}")
endforeach()

file(COPY "${BUILT}/" DESTINATION "${OUT}/build" PATTERN "CMakeFiles" EXCLUDE PATTERN "*.cmake" EXCLUDE
  PATTERN "*.part" EXCLUDE PATTERN "Voices" EXCLUDE REGEX "/resources/(${late_pattern})$" EXCLUDE)
foreach(folder IN LISTS late_folders)
  file(COPY "${BUILT}/resources/${folder}" DESTINATION "${OUT}/levels" PATTERN "*.part" EXCLUDE)
endforeach()
file(GLOB voice_languages RELATIVE "${BUILT}/resources/Voices" "${BUILT}/resources/Voices/*")
foreach(language IN LISTS voice_languages)
  file(COPY "${BUILT}/resources/Voices/${language}/" DESTINATION "${OUT}/voices/${language}" PATTERN "*.part" EXCLUDE)
endforeach()

file(MAKE_DIRECTORY "${OUT}/fonts")
set(texts "${OUT}/font-texts.txt")
file(WRITE "${texts}" "")
foreach(f IN LISTS source_files)
  file(READ "${SOURCE}/${f}" text)
  file(APPEND "${texts}" "${text}")
endforeach()
foreach(font IN LISTS FONTS)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "WebPack: no font file ${font} (scripts/setup installs the fonts)")
  endif()
  get_filename_component(name "${font}" NAME)
  if(name IN_LIST SUBSET)
    execute_process(COMMAND "${PYTHON}" -m fontTools.subset "${font}" "--text-file=${texts}"
        "--unicodes=U+0020-007E,U+00A0-00FF,U+3000-30FF,U+FF00-FFEF" "--output-file=${OUT}/fonts/${name}"
      RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
      message(FATAL_ERROR "WebPack: cannot cut ${font} down to the game's characters: ${why}")
    endif()
  else()
    file(COPY "${font}" DESTINATION "${OUT}/fonts" FOLLOW_SYMLINK_CHAIN)
  endif()
endforeach()
file(REMOVE "${texts}")
file(WRITE "${OUT}.manifest" "${manifest}")
