# Bakes the assets in the build tree of another preset: configures that tree first if it has
# never been configured, then builds its blushbox_assets target, which rebuilds the baker and
# rebakes only what is out of date.
#   cmake -D SOURCE_DIR=<source> -D PRESET=<configure preset> -D TREE=<its build tree> -P BakeInTree.cmake
if(NOT EXISTS ${TREE}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET}
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target blushbox_assets
  COMMAND_ERROR_IS_FATAL ANY)
