# Voices: every animal's name spoken in each interface language, made at build time by espeak-ng
# from the language files into ${PLUMWICK_BUILD_CONTENT}/resources/Voices/<Language>/<Animal>.ogg
# ("Animals.Duck" in Finnish.json becomes the resource "Voices/Finnish/Duck"). The final panel
# plays it after the animal's call. A changed name in a language file makes its voice again.
#
# espeak-ng speaks into a WAV in the build folder, which sox encodes as Ogg Vorbis. The voice is
# written to a temporary file first and renamed when complete, so that a failed or interrupted run
# never leaves a half-written sound that looks up to date.
find_program(PLUMWICK_ESPEAK espeak-ng REQUIRED)
find_program(PLUMWICK_SOX sox REQUIRED)

# Language file -> espeak-ng voice.
set(PLUMWICK_VOICE_LANGUAGES
  English=en Ukrainian=uk French=fr Russian=ru German=de Finnish=fi Spanish=es Polish=pl Japanese=ja)
set(voices_dir ${PLUMWICK_BUILD_CONTENT}/resources/Voices)
set(spoken_dir ${CMAKE_BINARY_DIR}/voices)

set(PLUMWICK_VOICE_OUTPUTS)
foreach(pair IN LISTS PLUMWICK_VOICE_LANGUAGES)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 language)
  list(GET pair 1 voice)
  set(texts "${CMAKE_CURRENT_SOURCE_DIR}/resources/Localization/${language}.json")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${texts}")
  file(READ "${texts}" json)
  string(JSON count LENGTH "${json}" Animals)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON animal MEMBER "${json}" Animals ${i})
    string(JSON name GET "${json}" Animals ${animal})
    set(wav "${spoken_dir}/${language}/${animal}.wav")
    set(ogg "${voices_dir}/${language}/${animal}.ogg")
    # A little slower than espeak-ng's usual 175 words a minute: the listener is small. Quality 3
    # keeps the words clear (espeak-ng speaks at 22050 Hz, in one channel).
    add_custom_command(
      OUTPUT "${ogg}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${voices_dir}/${language}" "${spoken_dir}/${language}"
      COMMAND ${PLUMWICK_ESPEAK} -v ${voice} -s 140 -w "${wav}" "${name}"
      COMMAND ${PLUMWICK_SOX} -R -D "${wav}" -t ogg -C 3 "${ogg}.part"
      COMMAND ${CMAKE_COMMAND} -E rename "${ogg}.part" "${ogg}"
      DEPENDS "${texts}"
      COMMENT "Speaking Voices/${language}/${animal}"
      VERBATIM)
    list(APPEND PLUMWICK_VOICE_OUTPUTS "${ogg}")
  endforeach()
endforeach()

add_custom_target(plumwick_voices DEPENDS ${PLUMWICK_VOICE_OUTPUTS})
add_dependencies(plumwick_content plumwick_voices)
