# Installs the build into a throwaway folder and checks that the desktop program is complete there:
# every file in its place and the installed programs start from it.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}/usr" RESULT_VARIABLE result
  OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
    bin/vidarium bin/vidarium-cli
    share/applications/app.vidarium.Vidarium.desktop
    share/metainfo/app.vidarium.Vidarium.metainfo.xml
    share/icons/hicolor/scalable/apps/app.vidarium.Vidarium.svg)
  if(NOT EXISTS "${STAGE}/usr/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# The installed program finds its application library through its own RUNPATH, not the build's.
foreach(program vidarium vidarium-cli)
  execute_process(COMMAND "${STAGE}/usr/bin/${program}" --version RESULT_VARIABLE result OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT out MATCHES "^Vidarium ")
    message(FATAL_ERROR "installed ${program} --version: ${result} ${out} ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
