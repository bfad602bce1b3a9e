# Runs vidarium-probe (under the emulator, when cross-built) and checks the JSON it prints: the
# arguments as the host converts them, the data folder, the version block as the build settings
# make it, the icon group and the manifest, the theme for each kind of registry value, and the
# window's first place for each scale.
#   cmake -DPROBE=… -DEMULATOR=… -DCOMPANY=… -DPRODUCT=… -DVERSION=… -P check_probe.cmake
set(failures 0)
macro(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: '${actual}', expected '${expected}'")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

function(run_probe out)
  execute_process(COMMAND ${EMULATOR} ${PROBE} ${ARGN} OUTPUT_VARIABLE json RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "vidarium-probe ended with ${result}: ${errors}")
  endif()
  set(${out} "${json}" PARENT_SCOPE)
endfunction()

function(set_theme)
  # reg.exe of the same system; under Wine the prefix is the test's own.
  execute_process(COMMAND ${EMULATOR} reg delete "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"
    /v AppsUseLightTheme /f OUTPUT_QUIET ERROR_QUIET)
  if(ARGC GREATER 0)
    execute_process(COMMAND ${EMULATOR} reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"
      /v AppsUseLightTheme /t ${ARGV0} /d ${ARGV1} /f OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "reg add ${ARGV0} ${ARGV1} failed")
    endif()
  endif()
endfunction()

# Arguments: everything after the program, split by the Windows rules, in UTF-8.
run_probe(json one "two words" "Amélie" "C:\\Program Files\\")
string(JSON count LENGTH "${json}" arguments)
expect_equal("argument count" "${count}" 4)
foreach(index expected IN ZIP_LISTS "0;1;2;3" "one;two words;Amélie;C:\\Program Files\\")
  string(JSON argument GET "${json}" arguments ${index})
  expect_equal("argument ${index}" "${argument}" "${expected}")
endforeach()

# The version block, as the build settings give it.
string(REGEX REPLACE "\\+" "." numeric "${VERSION}")
foreach(key value IN ZIP_LISTS
    "CompanyName;FileDescription;FileVersion;InternalName;OriginalFilename;ProductName;ProductVersion"
    "${COMPANY};${PRODUCT};${VERSION};vidarium;vidarium.exe;${PRODUCT};${VERSION}")
  string(JSON actual GET "${json}" versionStrings ${key})
  expect_equal("${key}" "${actual}" "${value}")
  string(JSON table GET "${json}" versionTables ${key})
  expect_equal("table of ${key}" "${table}" "040904e4")
endforeach()
string(JSON legal GET "${json}" versionStrings LegalCopyright)
if(legal STREQUAL "")
  message(SEND_ERROR "no legal-rights line")
  math(EXPR failures "${failures} + 1")
endif()
string(JSON file GET "${json}" numericVersion file)
string(JSON product GET "${json}" numericVersion product)
expect_equal("numeric file version" "${file}" "${numeric}")
expect_equal("numeric product version" "${product}" "${numeric}")

# The data folder: the roaming folder, then the company and the product.
string(JSON folder GET "${json}" dataFolder)
if(NOT folder MATCHES "^[A-Za-z]:\\\\.+\\\\${COMPANY}\\\\${PRODUCT}$" OR NOT folder MATCHES "AppData\\\\Roaming")
  message(SEND_ERROR "data folder '${folder}' is not the roaming folder's ${COMPANY}\\${PRODUCT}")
  math(EXPR failures "${failures} + 1")
endif()

# Icon group 101: seven 32-bit square images from 16 to 256 pixels.
set(sizes "")
string(JSON icons LENGTH "${json}" icons)
math(EXPR last "${icons} - 1")
foreach(index RANGE ${last})
  string(JSON width GET "${json}" icons ${index} width)
  string(JSON height GET "${json}" icons ${index} height)
  string(JSON bits GET "${json}" icons ${index} bits)
  expect_equal("icon ${index} square" "${height}" "${width}")
  expect_equal("icon ${index} bits" "${bits}" 32)
  list(APPEND sizes ${width})
endforeach()
expect_equal("icon sizes" "${sizes}" "16;24;32;48;64;128;256")

# The manifest: no elevation, per-monitor DPI awareness (v2), Windows 10 and later.
string(JSON manifest GET "${json}" manifest)
foreach(needle "level=\"asInvoker\"" ">PerMonitorV2<" "supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"")
  string(FIND "${manifest}" "${needle}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the manifest lacks ${needle}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The theme: a REG_DWORD 0 is dark, any other number light; anything else leaves it unchanged. Only
# where the registry is the test's own (a private Wine prefix): never the user's value on Windows.
if(EMULATOR)
foreach(type data value dark IN ZIP_LISTS
    "REG_DWORD;REG_DWORD;REG_DWORD;REG_SZ;none"
    "0;1;2;0;-"
    "0;1;2;null;null"
    "ON;OFF;OFF;null;null")
  if(type STREQUAL "none")
    set_theme()
  else()
    set_theme(${type} ${data})
  endif()
  run_probe(json)
  string(JSON actual_value GET "${json}" theme value)
  string(JSON actual_dark GET "${json}" theme dark)
  expect_equal("theme value for ${type} ${data}" "${actual_value}" "${value}")
  expect_equal("dark for ${type} ${data}" "${actual_dark}" "${dark}")
endforeach()
set_theme()
endif()

# The first place of the main window, each product cut toward zero.
foreach(dpi expected IN ZIP_LISTS "96;120;144;168" "10,10,1280,820;12,12,1600,1025;15,15,1920,1230;17,17,2240,1435")
  set(ENV{VIDARIUM_PROBE_DPI} ${dpi})
  run_probe(json)
  set(place "")
  foreach(key x y width height)
    string(JSON value GET "${json}" geometry ${key})
    list(APPEND place ${value})
  endforeach()
  string(REPLACE ";" "," place "${place}")
  expect_equal("geometry at ${dpi} DPI" "${place}" "${expected}")
endforeach()
unset(ENV{VIDARIUM_PROBE_DPI})
run_probe(json)
string(JSON dpi GET "${json}" geometry dpi)
if(dpi LESS 96)
  message(SEND_ERROR "the monitor's DPI is ${dpi}")
  math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "vidarium-probe: ${failures} checks failed")
endif()
