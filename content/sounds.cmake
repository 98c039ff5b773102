# Music and sound effects, synthesised at build time by tools/synth into
#   ${PLUMWICK_BUILD_CONTENT}/resources/Sounds/<name>.wav   short effects, exact and quick to load
#   ${PLUMWICK_BUILD_CONTENT}/resources/Music/<name>.ogg    menu tunes, loops of whole bars (sox encodes)
# The lists below must name exactly what the tool makes; the tool refuses to run otherwise.
find_program(PLUMWICK_SOX sox REQUIRED)
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/synth ${CMAKE_BINARY_DIR}/tools/synth)

set(PLUMWICK_SOUNDS piece_pickup piece_pickup_2 piece_drop piece_drop_2 finish pop rotate water rub cat duck owl fish)
# The river, snow-hill, savanna and mountain animals and their pictures' effects (WildCalls).
list(APPEND PLUMWICK_SOUNDS frog wolf elephant goat splash boing thump)
# The calls of levels 5 to 8 and their effects (tools/synth/FarmCalls.h).
list(APPEND PLUMWICK_SOUNDS cow pig monkey mouse puddle bonk)
set(PLUMWICK_MUSIC menu_1 menu_2 menu_3)

set(synth_dir ${CMAKE_BINARY_DIR}/synth)
set(sounds_dir ${PLUMWICK_BUILD_CONTENT}/resources/Sounds)
set(music_dir ${PLUMWICK_BUILD_CONTENT}/resources/Music)

set(synth_names)
set(synth_wavs)
foreach(name IN LISTS PLUMWICK_SOUNDS)
  list(APPEND synth_names Sounds/${name})
  list(APPEND synth_wavs ${synth_dir}/Sounds/${name}.wav)
endforeach()
foreach(name IN LISTS PLUMWICK_MUSIC)
  list(APPEND synth_names Music/${name})
  list(APPEND synth_wavs ${synth_dir}/Music/${name}.wav)
endforeach()

add_custom_command(OUTPUT ${synth_wavs}
  COMMAND plumwick_synth ${synth_dir} ${synth_names}
  DEPENDS plumwick_synth
  COMMENT "Synthesising music and sounds"
  VERBATIM)

set(sound_outputs)
foreach(name IN LISTS PLUMWICK_SOUNDS)
  add_custom_command(OUTPUT ${sounds_dir}/${name}.wav
    COMMAND ${CMAKE_COMMAND} -E copy ${synth_dir}/Sounds/${name}.wav ${sounds_dir}/${name}.wav
    DEPENDS ${synth_dir}/Sounds/${name}.wav
    VERBATIM)
  list(APPEND sound_outputs ${sounds_dir}/${name}.wav)
endforeach()
foreach(name IN LISTS PLUMWICK_MUSIC)
  # -R: repeatable output (fixed stream serial number), so a clean build gives the same bytes.
  add_custom_command(OUTPUT ${music_dir}/${name}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${music_dir}
    COMMAND ${PLUMWICK_SOX} -R -D ${synth_dir}/Music/${name}.wav -C 4 ${music_dir}/${name}.ogg
    DEPENDS ${synth_dir}/Music/${name}.wav
    COMMENT "Encoding Music/${name}.ogg"
    VERBATIM)
  list(APPEND sound_outputs ${music_dir}/${name}.ogg)
endforeach()

add_custom_target(plumwick_sounds DEPENDS ${sound_outputs})
add_dependencies(plumwick_content plumwick_sounds)
