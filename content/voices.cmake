# Voices: every animal's name spoken in each interface language, made at build time by espeak-ng
# from the language files into ${PLUMWICK_BUILD_CONTENT}/resources/Voices/<Language>/<Animal>.wav
# ("Animals.Duck" in Finnish.json becomes the resource "Voices/Finnish/Duck"). The final panel
# plays it after the animal's call. A changed name in a language file makes its voice again.
#
# Each voice is written to a temporary file first and renamed when complete, so that a failed or
# interrupted run never leaves a half-written WAV that looks up to date.
find_program(PLUMWICK_ESPEAK espeak-ng REQUIRED)

# Language file -> espeak-ng voice.
set(PLUMWICK_VOICE_LANGUAGES
  English=en Ukrainian=uk French=fr Russian=ru German=de Finnish=fi Spanish=es Polish=pl Japanese=ja)
set(voices_dir ${PLUMWICK_BUILD_CONTENT}/resources/Voices)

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
    set(wav "${voices_dir}/${language}/${animal}.wav")
    # A little slower than espeak-ng's usual 175 words a minute: the listener is small.
    add_custom_command(
      OUTPUT "${wav}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${voices_dir}/${language}"
      COMMAND ${PLUMWICK_ESPEAK} -v ${voice} -s 140 -w "${wav}.part" "${name}"
      COMMAND ${CMAKE_COMMAND} -E rename "${wav}.part" "${wav}"
      DEPENDS "${texts}"
      COMMENT "Speaking Voices/${language}/${animal}"
      VERBATIM)
    list(APPEND PLUMWICK_VOICE_OUTPUTS "${wav}")
  endforeach()
endforeach()

add_custom_target(plumwick_voices DEPENDS ${PLUMWICK_VOICE_OUTPUTS})
add_dependencies(plumwick_content plumwick_voices)
