# Music and sound effects, synthesised at build time by tools/synth into
#   ${PLUMWICK_BUILD_CONTENT}/resources/Sounds/<name>.ogg   short effects (decoded whole when loaded)
#   ${PLUMWICK_BUILD_CONTENT}/resources/Music/<name>.ogg    menu tunes, loops of whole bars (streamed)
# The tool writes 16-bit WAV into the build folder; sox encodes each as Ogg Vorbis for the content,
# a sixth of the WAV's size or less.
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
# A build folder from before the sounds were Ogg still holds their WAVs, which would be installed
# beside the new files: they go.
file(GLOB_RECURSE stale_wavs ${sounds_dir}/*.wav ${PLUMWICK_BUILD_CONTENT}/resources/Voices/*.wav)
if(stale_wavs)
  file(REMOVE ${stale_wavs})
endif()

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
# -R: repeatable output (fixed stream serial number), so a clean build gives the same bytes.
# Effects at quality 3 (about 80 kbit/s): short, and never heard alone at full volume for long.
# 5 ms of silence go before each one that plays once: the encoder spreads a sharp attack a little
# ahead of itself, which at the very first sample would be a click. A loop keeps its seam.
set(PLUMWICK_LOOPED_SOUNDS rub water)
foreach(name IN LISTS PLUMWICK_SOUNDS)
  set(lead_in pad 0.005 0)
  if(name IN_LIST PLUMWICK_LOOPED_SOUNDS)
    set(lead_in)
  endif()
  add_custom_command(OUTPUT ${sounds_dir}/${name}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sounds_dir}
    COMMAND ${PLUMWICK_SOX} -R -D ${synth_dir}/Sounds/${name}.wav -C 3 ${sounds_dir}/${name}.ogg ${lead_in}
    DEPENDS ${synth_dir}/Sounds/${name}.wav
    COMMENT "Encoding Sounds/${name}.ogg"
    VERBATIM)
  list(APPEND sound_outputs ${sounds_dir}/${name}.ogg)
endforeach()
foreach(name IN LISTS PLUMWICK_MUSIC)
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
