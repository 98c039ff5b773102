# Writes what makes the page an installable, offline game, after every link (run as cmake -P by
# cmake/Web.cmake), into OUT (the browser build's folder):
#   OUT/manifest.webmanifest   the web app manifest: the game's name in every interface language
#                              (the menu's title from LOCALIZATION), its icons, colours, sideways
#                              and fullscreen
#   OUT/service-worker.js      WORKER with the build's version and file list filled in
#   OUT/plumwick-build.json    the version and each file's size (the page's loading bar)
# The version is a hash of every file the worker keeps, so that each build gets its own cache and a
# changed file always makes a new one.
#   -DOUT=... -DWORKER=<web/service-worker.js> -DLOCALIZATION=<the language texts' folder>
#   "-DICON_SIZES=48;72;..." -DMASKABLE_SIZES=... -DTHEME=#rrggbb -DBACKGROUND=#rrggbb
#   "-DVOICE_LANGUAGES=English;German;..." (each has voices-<Language>.data and .js)
cmake_policy(VERSION 3.25)
foreach(name OUT WORKER LOCALIZATION ICON_SIZES MASKABLE_SIZES THEME BACKGROUND VOICE_LANGUAGES)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "WebApp.cmake needs -D${name}=...")
  endif()
endforeach()

# The interface languages and their codes (the manifest's translations are keyed by code).
set(languages English:en German:de French:fr Spanish:es Russian:ru Ukrainian:uk Polish:pl Finnish:fi Japanese:ja)

function(menu_title language result)
  file(READ "${LOCALIZATION}/${language}.json" texts)
  string(JSON title ERROR_VARIABLE failed GET "${texts}" Menu Title)
  if(failed)
    message(FATAL_ERROR "WebApp.cmake: ${LOCALIZATION}/${language}.json has no Menu.Title (${failed})")
  endif()
  string(REPLACE "\\" "\\\\" title "${title}")
  string(REPLACE "\"" "\\\"" title "${title}")
  set(${result} "${title}" PARENT_SCOPE)
endfunction()

menu_title(English name)
set(translations "")
foreach(entry IN LISTS languages)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 language)
  list(GET entry 1 code)
  if(code STREQUAL "en")
    continue()
  endif()
  menu_title(${language} title)
  if(translations)
    string(APPEND translations ",\n")
  endif()
  string(APPEND translations "    \"${code}\": {\"name\": \"${title}\", \"short_name\": \"${title}\"}")
endforeach()

set(icons "")
foreach(size IN LISTS ICON_SIZES)
  string(APPEND icons "    {\"src\": \"icons/icon-${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\", \"purpose\": \"any\"},\n")
endforeach()
foreach(size IN LISTS MASKABLE_SIZES)
  string(APPEND icons "    {\"src\": \"icons/maskable-${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\", \"purpose\": \"maskable\"},\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" icons "${icons}")

file(WRITE "${OUT}/manifest.webmanifest.part" "{
  \"id\": \"./\",
  \"name\": \"${name}\",
  \"short_name\": \"${name}\",
  \"description\": \"A picture-puzzle game for children of three to six\",
  \"lang\": \"en\",
  \"start_url\": \"./\",
  \"scope\": \"./\",
  \"display\": \"fullscreen\",
  \"orientation\": \"landscape\",
  \"theme_color\": \"${THEME}\",
  \"background_color\": \"${BACKGROUND}\",
  \"categories\": [\"games\", \"kids\", \"education\"],
  \"icons\": [
${icons}  ],
  \"translations\": {
${translations}
  }
}
")
file(RENAME "${OUT}/manifest.webmanifest.part" "${OUT}/manifest.webmanifest")

# What the worker keeps: the page and everything it loads.
set(files plumwick.html plumwick.js plumwick.wasm plumwick.data levels.js levels.data plumwick-build.json manifest.webmanifest)
foreach(size IN LISTS ICON_SIZES)
  list(APPEND files icons/icon-${size}.png)
endforeach()
foreach(size IN LISTS MASKABLE_SIZES)
  list(APPEND files icons/maskable-${size}.png)
endforeach()
foreach(language IN LISTS VOICE_LANGUAGES)
  list(APPEND files voices-${language}.js voices-${language}.data)
endforeach()

set(hashes "")
set(sizes "")
set(list "")
foreach(f IN LISTS files)
  if(f STREQUAL "plumwick-build.json")
    continue()  # written below, from these
  endif()
  if(NOT EXISTS "${OUT}/${f}")
    message(FATAL_ERROR "WebApp.cmake: the build has no ${OUT}/${f}")
  endif()
  file(SHA256 "${OUT}/${f}" hash)
  file(SIZE "${OUT}/${f}" size)
  string(APPEND hashes "${f} ${hash}\n")
  string(APPEND sizes "\"${f}\": ${size}, ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)
string(REGEX REPLACE ", $" "" sizes "${sizes}")
file(WRITE "${OUT}/plumwick-build.json.part" "{\"version\": \"${version}\", \"sizes\": {${sizes}}}\n")
file(RENAME "${OUT}/plumwick-build.json.part" "${OUT}/plumwick-build.json")

foreach(f IN LISTS files)
  string(APPEND list "\"${f}\", ")
endforeach()
string(REGEX REPLACE ", $" "" list "${list}")
file(READ "${WORKER}" worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "[${list}]" worker "${worker}")
file(WRITE "${OUT}/service-worker.js.part" "${worker}")
file(RENAME "${OUT}/service-worker.js.part" "${OUT}/service-worker.js")
message(STATUS "The page's build ${version}: manifest, offline copy and sizes written")
