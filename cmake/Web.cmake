# The browser build (emscripten; scripts/web configures it): the same engine and game, linked into
# plumwick.html + .js + .wasm + .data, with the content and the fonts packed into the .data file;
# beside them what makes it an installable game that plays offline: icons/, manifest.webmanifest,
# service-worker.js and plumwick-build.json (cmake/WebApp.cmake, after every link).
#
# Notes
# - The libraries come from scripts/web, built for the web into PLUMWICK_WEB_DEPS; Dear ImGui is
#   compiled here from its source folder PLUMWICK_WEB_IMGUI. JSON and stb are header-only and come
#   from the machine's own headers, seen through links in the build folder (the whole of
#   /usr/include would hide emscripten's C library).
# - The content is made by the desktop build's tools (the jigsaw cutter, the synthesiser), which do
#   not run as web code: PLUMWICK_WEB_CONTENT is the desktop build's content folder, and scripts/web
#   builds it first. The sources' JSON files are packed beside it; their SVG art is not, the
#   rasterised PNGs are.
# - No threads: a page gets shared memory only with cross-origin isolation, which a plain web
#   server does not send. Memory grows as needed.

set(PLUMWICK_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web")
set(PLUMWICK_WEB_IMGUI "" CACHE PATH "Dear ImGui's source folder")
set(PLUMWICK_WEB_CONTENT "" CACHE PATH "The desktop build's content folder")
set(PLUMWICK_WEB_FONTS "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf;/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
  CACHE STRING "The font files packed into the page's /fonts (engine/platform/web/PackedFonts.h names them)")
set(PLUMWICK_WEB_FONT_SUBSET "ipag.ttf" CACHE STRING "Packed fonts cut down to the characters the content uses")
find_program(PLUMWICK_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
foreach(var PLUMWICK_WEB_DEPS PLUMWICK_WEB_IMGUI PLUMWICK_WEB_CONTENT)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} is not a folder (\"${${var}}\"): configure the browser build through scripts/web")
  endif()
endforeach()
# Named one by one: emscripten's own folder has an SDL2 package that would fetch SDL from the net.
list(APPEND CMAKE_FIND_ROOT_PATH "${PLUMWICK_WEB_DEPS}")
foreach(package SDL2 SDL2_ttf box2d Ogg Vorbis freetype)
  set(${package}_DIR "${PLUMWICK_WEB_DEPS}/lib/cmake/${package}")
endforeach()

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(Vorbis REQUIRED CONFIG)
find_package(PNG REQUIRED)

set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(folder nlohmann stb)
  if(NOT EXISTS "${web_headers}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
  endif()
endforeach()

add_library(plumwick_web_imgui STATIC
  ${PLUMWICK_WEB_IMGUI}/imgui.cpp ${PLUMWICK_WEB_IMGUI}/imgui_draw.cpp
  ${PLUMWICK_WEB_IMGUI}/imgui_tables.cpp ${PLUMWICK_WEB_IMGUI}/imgui_widgets.cpp)
target_include_directories(plumwick_web_imgui PUBLIC ${PLUMWICK_WEB_IMGUI})
target_compile_options(plumwick_web_imgui PRIVATE -w)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
# Object libraries: every file is linked, as the desktop build's whole archives are, since
# components register themselves from static initialisers that nothing else names.
add_library(plumwick_engine OBJECT ${ENGINE_SOURCES})
# engine/platform/web/include holds the headers emscripten's C++ library lacks; GL is WebGL 2,
# linked directly (engine/platform/Gl.h).
target_include_directories(plumwick_engine PUBLIC ${CMAKE_SOURCE_DIR}/engine/platform/web/include
  ${CMAKE_SOURCE_DIR} ${web_headers} ${web_headers}/stb)
target_compile_definitions(plumwick_engine PUBLIC
  PLUMWICK_SOURCE_CONTENT="/content/source" PLUMWICK_BUILD_CONTENT="/content/build")
target_link_libraries(plumwick_engine PUBLIC
  SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static box2d::box2d Vorbis::vorbisfile
  PNG::PNG plumwick_web_imgui)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*/*.cpp)
# The desktop's --watch (content reloaded from the source folders, the rasteriser run as a
# process): a page has neither, and only the desktop's main starts it.
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/game/devtools/ContentWatcher.cpp)
add_library(plumwick_game OBJECT ${GAME_SOURCES} game/Plumwick.cpp)
target_link_libraries(plumwick_game PUBLIC plumwick_engine)

# The desktop's app files, less its main (app/web has the page's) and its signal handling.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp app/web/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp)
add_executable(plumwick ${APP_SOURCES})
set_target_properties(plumwick PROPERTIES SUFFIX ".html")
target_link_libraries(plumwick PRIVATE plumwick_game plumwick_engine)

set(web_pack "${CMAKE_BINARY_DIR}/pack")
set(web_helpers "${CMAKE_BINARY_DIR}/web-helpers.json")
file(WRITE "${web_helpers}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(web_shell "${CMAKE_SOURCE_DIR}/web/shell.html")
target_link_options(plumwick PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # SDL's audio calls these helpers of emscripten's, which its own port would bring along (read
  # from a file: their names start with "$", which the shell would expand).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_helpers}"
  -sMINIFY_HTML=0 "SHELL:--shell-file ${web_shell}"
  "SHELL:--preload-file ${web_pack}/build@/content/build"
  "SHELL:--preload-file ${web_pack}/source@/content/source"
  "SHELL:--preload-file ${web_pack}/fonts@/fonts"
  -fexceptions -mtail-call)
# Coroutines hand over with tail calls, which WebAssembly has as a feature (browsers since 2023).
target_compile_options(plumwick_engine PUBLIC -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
set_property(TARGET plumwick APPEND PROPERTY LINK_DEPENDS ${web_shell} ${web_pack}.manifest
  ${CMAKE_SOURCE_DIR}/web/service-worker.js ${CMAKE_SOURCE_DIR}/cmake/WebApp.cmake)

# The packed folders, gathered again whenever what goes in changes (cmake/WebPack.cmake), which
# links the page again through the manifest.
add_custom_target(plumwick_web_pack
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/content -DBUILT=${PLUMWICK_WEB_CONTENT}
    "-DFONTS=${PLUMWICK_WEB_FONTS}" "-DSUBSET=${PLUMWICK_WEB_FONT_SUBSET}" -DPYTHON=${PLUMWICK_WEB_PYTHON}
    -DOUT=${web_pack} -P ${CMAKE_SOURCE_DIR}/cmake/WebPack.cmake
  BYPRODUCTS ${web_pack}.manifest
  COMMENT "Gathering the content for the page's data file"
  VERBATIM)
add_dependencies(plumwick plumwick_web_pack)

# Each language's spoken names in a data file of its own (voices-<Language>.data and its loader
# .js): the page loads the device language's with the game and the others once it runs.
set(PLUMWICK_WEB_VOICE_LANGUAGES English German French Spanish Russian Ukrainian Polish Finnish Japanese)
set(web_file_packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
set(web_voice_files "")
foreach(language IN LISTS PLUMWICK_WEB_VOICE_LANGUAGES)
  set(voices "${CMAKE_BINARY_DIR}/voices-${language}")
  add_custom_command(OUTPUT "${voices}.data" "${voices}.js"
    COMMAND ${PLUMWICK_WEB_PYTHON} ${web_file_packager} "${voices}.data"
      --preload "${web_pack}/voices/${language}@/content/build/resources/Voices/${language}"
      --js-output=${voices}.js --no-node
    DEPENDS ${web_pack}.manifest
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Packing the ${language} spoken names" VERBATIM)
  list(APPEND web_voice_files "${voices}.data" "${voices}.js")
endforeach()
# The levels' pictures, sounds and jigsaw packs (levels.data and its loader): the page loads them
# once the menu is up; a level started before they are in waits behind its curtain.
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/levels.data" "${CMAKE_BINARY_DIR}/levels.js"
  COMMAND ${PLUMWICK_WEB_PYTHON} ${web_file_packager} "${CMAKE_BINARY_DIR}/levels.data"
    --preload "${web_pack}/levels@/content/build/resources"
    --js-output=${CMAKE_BINARY_DIR}/levels.js --no-node
  DEPENDS ${web_pack}.manifest
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing the levels' pictures and sounds" VERBATIM)
list(APPEND web_voice_files "${CMAKE_BINARY_DIR}/levels.data" "${CMAKE_BINARY_DIR}/levels.js")
add_custom_target(plumwick_web_voices DEPENDS ${web_voice_files})
add_dependencies(plumwick_web_voices plumwick_web_pack)
add_dependencies(plumwick plumwick_web_voices)

# The home screen's icons, from the desktop build's square icon (the logo's plum): every size a
# launcher or a browser asks for, and maskable ones on a full square of colour.
set(PLUMWICK_WEB_ICON_SIZES 48 72 96 128 144 152 167 180 192 256 384 512)
set(PLUMWICK_WEB_MASKABLE_SIZES 192 512)
set(PLUMWICK_WEB_THEME "#1d1530")          # the page's own background, as the loading screen
set(PLUMWICK_WEB_ICON_BACKGROUND "#f3c54a") # the loading bar's gold, round the plum
find_program(PLUMWICK_WEB_RSVG_CONVERT rsvg-convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
file(GLOB web_square_icon "${PLUMWICK_WEB_CONTENT}/../icons/hicolor/scalable/apps/*.svg")
if(NOT web_square_icon)
  message(FATAL_ERROR "No square icon in ${PLUMWICK_WEB_CONTENT}/../icons: build the desktop's plumwick_content first")
endif()
set(web_icons "${CMAKE_BINARY_DIR}/icons")
set(web_maskable_svg "${CMAKE_BINARY_DIR}/web-maskable.svg")
add_custom_command(OUTPUT "${web_maskable_svg}"
  COMMAND ${CMAKE_COMMAND} -DICON=${web_square_icon} -DOUTPUT=${web_maskable_svg}
    -DBACKGROUND=${PLUMWICK_WEB_ICON_BACKGROUND} -P ${CMAKE_SOURCE_DIR}/cmake/MaskableIcon.cmake
  DEPENDS ${web_square_icon} ${CMAKE_SOURCE_DIR}/cmake/MaskableIcon.cmake
  COMMENT "Making the maskable icon" VERBATIM)
set(web_icon_files "")
foreach(kind icon maskable)
  set(svg "${web_square_icon}")
  set(sizes ${PLUMWICK_WEB_ICON_SIZES})
  if(kind STREQUAL "maskable")
    set(svg "${web_maskable_svg}")
    set(sizes ${PLUMWICK_WEB_MASKABLE_SIZES})
  endif()
  foreach(size IN LISTS sizes)
    set(png "${web_icons}/${kind}-${size}.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${web_icons}"
      COMMAND ${PLUMWICK_WEB_RSVG_CONVERT} --format=png --width=${size} --height=${size} --output "${png}.part" "${svg}"
      COMMAND ${CMAKE_COMMAND} -E rename "${png}.part" "${png}"
      DEPENDS "${svg}"
      COMMENT "Rasterising the page's ${size}x${size} ${kind}" VERBATIM)
    list(APPEND web_icon_files "${png}")
  endforeach()
endforeach()
add_custom_target(plumwick_web_icons DEPENDS ${web_icon_files})
add_dependencies(plumwick plumwick_web_icons)

# After every link: the manifest, the offline copy's worker with this build's version, the sizes.
add_custom_command(TARGET plumwick POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR} -DWORKER=${CMAKE_SOURCE_DIR}/web/service-worker.js
    -DLOCALIZATION=${CMAKE_SOURCE_DIR}/content/resources/Localization
    "-DICON_SIZES=${PLUMWICK_WEB_ICON_SIZES}" "-DMASKABLE_SIZES=${PLUMWICK_WEB_MASKABLE_SIZES}"
    -DTHEME=${PLUMWICK_WEB_THEME} -DBACKGROUND=${PLUMWICK_WEB_THEME}
    "-DVOICE_LANGUAGES=${PLUMWICK_WEB_VOICE_LANGUAGES}" -P ${CMAKE_SOURCE_DIR}/cmake/WebApp.cmake
  COMMENT "Writing the page's manifest and offline copy" VERBATIM)
