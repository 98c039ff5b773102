# Run as a script (cmake -P) on each rasterised picture, PNG (a temporary file the caller renames
# when this succeeds): recompresses it losslessly with OPTIPNG, which also drops an alpha channel
# that is opaque everywhere; then a picture that really has transparency (a sprite's shape) is
# reduced to a palette of at most 256 colours with alpha by PNGQUANT, kept only when it stays
# within quality 90 of 100 and comes out smaller. Opaque pictures (backdrops) stay exact: they
# are dithered to 16 bits when they go to the GPU, and two dithers would show.
execute_process(COMMAND "${OPTIPNG}" -quiet -o2 -strip all "${PNG}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot recompress ${PNG}")
endif()
# The colour type, the 26th byte of the file: 6 is RGBA, 4 grey with alpha.
file(READ "${PNG}" colour_type OFFSET 25 LIMIT 1 HEX)
if(colour_type STREQUAL "06" OR colour_type STREQUAL "04")
  file(REMOVE "${PNG}.quant")
  execute_process(COMMAND "${PNGQUANT}" --quality=90-100 --skip-if-larger --strip --speed 1
                          --output "${PNG}.quant" -- "${PNG}"
                  RESULT_VARIABLE quantised)
  # 98: it would not be smaller, 99: not within the quality; either way the exact picture stays.
  if(quantised EQUAL 0)
    file(RENAME "${PNG}.quant" "${PNG}")
  elseif(NOT quantised EQUAL 98 AND NOT quantised EQUAL 99)
    message(FATAL_ERROR "cannot reduce the colours of ${PNG} (pngquant: ${quantised})")
  endif()
endif()
