# Layers: every engine module and every game folder is a library of its own that sees only the
# headers of the layers it may use (docs/LAYERS.md), so an include across a layer it may not use
# fails to compile ("No such file or directory").
#
# A layer's headers are reached through a folder of links under build/layers/<layer>/, which
# holds the layer's source folder under its own path (engine/render, game/level): a layer is
# compiled with its own and its allowed layers' link folders on the include path, never with
# the source root. Everything that is no layer (app/, tests/, bench/, tools/) sees the source root.
#
# Components register themselves from static initialisers that nothing else names, so each
# layer is linked whole (plumwick_linked) and the layers name no link dependencies of their own.

set(PLUMWICK_LAYERS "")

# plumwick_layer(<name> PATHS <folders or files> [USES <layers>] [PRIVATE <headers>] [SOURCES <files>])
# Without SOURCES, the layer is the .cpp files below its PATHS. PRIVATE headers (paths from the
# source root) are seen by the layer itself and by the executables only.
function(plumwick_layer name)
  cmake_parse_arguments(L "" "" "PATHS;USES;PRIVATE;SOURCES" ${ARGN})
  set(own "${CMAKE_BINARY_DIR}/layers/${name}")
  set(public "${own}")
  if(L_PRIVATE)
    set(public "${CMAKE_BINARY_DIR}/layers/${name}.public")
    file(REMOVE_RECURSE "${public}")
  endif()
  set(sources ${L_SOURCES})
  foreach(path IN LISTS L_PATHS)
    get_filename_component(parent "${own}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${path}" "${own}/${path}" SYMBOLIC)
    if(NOT L_SOURCES AND IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${path}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${path}/*.cpp")
      list(APPEND sources ${found})
    endif()
    if(L_PRIVATE)
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/${path}/*.h")
      foreach(header IN LISTS headers)
        if(NOT header IN_LIST L_PRIVATE)
          get_filename_component(folder "${public}/${header}" DIRECTORY)
          file(MAKE_DIRECTORY "${folder}")
          file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${header}" "${public}/${header}" SYMBOLIC)
        endif()
      endforeach()
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PRIVATE plumwick_packages)
  target_include_directories(${name} PRIVATE "${own}")
  set_property(GLOBAL PROPERTY PLUMWICK_LAYER_USES_${name} ${L_USES})
  set_property(GLOBAL PROPERTY PLUMWICK_LAYER_VIEW_${name} "${public}")
  set_property(GLOBAL APPEND PROPERTY PLUMWICK_LAYERS ${name})
endfunction()

# Gives every layer the link folders of itself and of every layer it may use, directly or through
# another (two layers may use each other: the walk remembers where it has been).
function(plumwick_layers_finish)
  get_property(layers GLOBAL PROPERTY PLUMWICK_LAYERS)
  foreach(layer IN LISTS layers)
    set(seen ${layer})
    set(queue ${layer})
    while(queue)
      list(POP_FRONT queue current)
      get_property(uses GLOBAL PROPERTY PLUMWICK_LAYER_USES_${current})
      foreach(used IN LISTS uses)
        if(NOT used IN_LIST layers)
          message(FATAL_ERROR "Layer ${current} uses ${used}, which is no layer")
        endif()
        if(NOT used IN_LIST seen)
          list(APPEND seen ${used})
          list(APPEND queue ${used})
        endif()
      endforeach()
    endwhile()
    list(REMOVE_ITEM seen ${layer})
    foreach(visible IN LISTS seen)
      get_property(view GLOBAL PROPERTY PLUMWICK_LAYER_VIEW_${visible})
      target_include_directories(${layer} PRIVATE "${view}")
    endforeach()
  endforeach()
  add_library(plumwick_linked INTERFACE)
  foreach(layer IN LISTS layers)
    target_link_libraries(plumwick_linked INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()
