# The resources every Windows program of the product carries: the manifest, the icon group 101 and
# the version block, whose "CompanyName" and "ProductName" place the data folder. Compiled by the
# resource compiler of the Windows build (windres with mingw-w64).
#
# Include it from the top-level list file (it enables the RC language), then for each program:
# vidarium_add_windows_resources(TARGET [INTERNAL_NAME name] [DESCRIPTION text])
#   INTERNAL_NAME defaults to "vidarium" (its ".exe" is the original file name), DESCRIPTION to the
#   product name.
enable_language(RC)
set(VIDARIUM_WINDOWS_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)

function(vidarium_rc_text out value)
  string(REPLACE "\"" "\"\"" value "${value}") # a double quote inside an .rc string is doubled
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(vidarium_add_windows_resources target)
  cmake_parse_arguments(ARG "" "INTERNAL_NAME;DESCRIPTION" "" ${ARGN})
  if(NOT ARG_INTERNAL_NAME)
    set(ARG_INTERNAL_NAME vidarium)
  endif()
  if(NOT ARG_DESCRIPTION)
    set(ARG_DESCRIPTION "${VIDARIUM_PRODUCT_NAME}")
  endif()
  # "1.1.0+8" is the numeric version 1.1.0.8.
  if(NOT VIDARIUM_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\+([0-9]+)$")
    message(FATAL_ERROR "VIDARIUM_VERSION must read MAJOR.MINOR.PATCH+BUILD, not '${VIDARIUM_VERSION}'")
  endif()
  set(VIDARIUM_RC_NUMERIC_VERSION "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},${CMAKE_MATCH_4}")
  vidarium_rc_text(VIDARIUM_RC_VERSION "${VIDARIUM_VERSION}")
  vidarium_rc_text(VIDARIUM_RC_COMPANY_NAME "${VIDARIUM_COMPANY_NAME}")
  vidarium_rc_text(VIDARIUM_RC_PRODUCT_NAME "${VIDARIUM_PRODUCT_NAME}")
  vidarium_rc_text(VIDARIUM_RC_LEGAL_COPYRIGHT "${VIDARIUM_LEGAL_COPYRIGHT}")
  vidarium_rc_text(VIDARIUM_RC_FILE_DESCRIPTION "${ARG_DESCRIPTION}")
  vidarium_rc_text(VIDARIUM_RC_INTERNAL_NAME "${ARG_INTERNAL_NAME}")
  vidarium_rc_text(VIDARIUM_RC_ORIGINAL_FILENAME "${ARG_INTERNAL_NAME}.exe")
  set(VIDARIUM_RC_MANIFEST ${VIDARIUM_WINDOWS_RESOURCE_DIR}/vidarium.manifest)
  set(VIDARIUM_RC_ICON ${VIDARIUM_WINDOWS_RESOURCE_DIR}/vidarium.ico)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${VIDARIUM_WINDOWS_RESOURCE_DIR}/vidarium.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${VIDARIUM_RC_MANIFEST};${VIDARIUM_RC_ICON}")
endfunction()
