# Jigsaw packs, cut at build time by tools/jigsaw into ${PLUMWICK_BUILD_CONTENT}/resources:
#   Puzzles/<n>.json, SmallPuzzles/<n>.json       the pack templates the puzzle board loads
#   Puzzles/<n>/piece_<k>.png, SmallPuzzles/...   one mask per piece, recompressed by optipng
# The list below must name exactly the packs the tool makes; the tool refuses to run otherwise.
# Every file is written under a temporary name and renamed when complete, the masks before their
# template, so a complete template always has its masks.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/jigsaw ${CMAKE_BINARY_DIR}/tools/jigsaw)

# How many packs each set has (the game's gift manager counts the same).
set(PLUMWICK_PACKS_Puzzles 23)
set(PLUMWICK_PACKS_SmallPuzzles 10)

set(jigsaw_resources ${PLUMWICK_BUILD_CONTENT}/resources)
set(jigsaw_names)
set(jigsaw_templates)
foreach(set IN ITEMS Puzzles SmallPuzzles)
  foreach(n RANGE 1 ${PLUMWICK_PACKS_${set}})
    list(APPEND jigsaw_names ${set}/${n})
    list(APPEND jigsaw_templates ${jigsaw_resources}/${set}/${n}.json)
  endforeach()
endforeach()

find_program(PLUMWICK_OPTIPNG optipng REQUIRED)
add_custom_command(OUTPUT ${jigsaw_templates}
  COMMAND plumwick_jigsaw ${jigsaw_resources} ${jigsaw_names}
  COMMAND ${CMAKE_COMMAND} -D OPTIPNG=${PLUMWICK_OPTIPNG}
          "-DFOLDERS=${jigsaw_resources}/Puzzles;${jigsaw_resources}/SmallPuzzles"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/optimise_pngs.cmake
  DEPENDS plumwick_jigsaw ${CMAKE_CURRENT_SOURCE_DIR}/optimise_pngs.cmake
  COMMENT "Cutting the jigsaw packs"
  VERBATIM)

add_custom_target(plumwick_jigsaw_packs DEPENDS ${jigsaw_templates})
add_dependencies(plumwick_content plumwick_jigsaw_packs)
