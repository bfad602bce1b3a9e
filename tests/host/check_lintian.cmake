# Makes the Debian package into a folder of this test's own and has lintian check it: it fails on
# any error or warning, and prints the remaining informational tags.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${WORK}" WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE result
  OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB packages "${WORK}/vidarium_*.deb")
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no package (${result}):\n${out}")
endif()
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --info --display-info ${packages}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian finds errors or warnings in the package (${result})")
endif()
file(REMOVE_RECURSE "${WORK}")
