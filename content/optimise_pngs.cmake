# Run as a script (cmake -P) after the jigsaw tool: recompresses every PNG under each folder of
# FOLDERS (a ;-list) with OPTIPNG, losslessly, about halving the masks the tool writes quickly.
# Each file is written beside itself first and renamed when complete, so an interrupted run leaves
# every picture whole (only larger).
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE pngs "${folder}/*.png")
  foreach(png IN LISTS pngs)
    execute_process(COMMAND "${OPTIPNG}" -quiet -o1 -strip all -out "${png}.part" "${png}"
                    RESULT_VARIABLE failed)
    if(failed)
      file(REMOVE "${png}.part")
      message(FATAL_ERROR "cannot recompress ${png}")
    endif()
    file(RENAME "${png}.part" "${png}")
  endforeach()
endforeach()
