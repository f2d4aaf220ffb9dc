# cmake -DACRE=<the acre executable> -DOUT=<folder> -P RecordRasters.cmake
# Starts the game once, drawn offscreen at 640 x 1136 as a new player, until the main screen is
# shown, and keeps the raster cache that start made in OUT: shipped with the resources, it lets
# every later first start read those pictures instead of rasterising them.
file(REMOVE_RECURSE ${OUT})
set(data ${OUT}.run)
file(REMOVE_RECURSE ${data})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          ${ACRE} --quit-when-shown --frame 640x1136 --data-dir ${data}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE log)
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY ${data}/rasters)
  message(FATAL_ERROR "the recorded start failed (${result}):\n${log}")
endif()
file(RENAME ${data}/rasters ${OUT})
file(REMOVE_RECURSE ${data})
