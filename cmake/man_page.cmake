# Writes a program's manual page (section 1, gzip'd) from its own --help, so the page says what
# the program says. Run at build time:
#   cmake -DPROGRAM=path -DNAME=name -DSUMMARY=text -DSOURCE=text -DDATE=YYYY-MM-DD
#         [-DSEE_ALSO=name;...] [-DCOMMANDS=ON] -DOUTPUT=name.1.gz -P man_page.cmake
# The help's "Usage:" line becomes the synopsis, the rest the description; with COMMANDS, each
# command the help lists gets a section with its own `PROGRAM COMMAND --help`.
foreach(required PROGRAM NAME SUMMARY SOURCE DATE OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "man_page.cmake: ${required} is not set")
  endif()
endforeach()

function(help_of out)
  execute_process(COMMAND "${PROGRAM}" ${ARGN} --help RESULT_VARIABLE result OUTPUT_VARIABLE text
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help: ${result} ${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Plain text as roff shows it, line for line: backslashes, minus signs and quotes as themselves,
# a line that starts with a dot not taken for a request.
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "'" "\\(aq" text "${text}")
  string(REPLACE "`" "\\(ga" text "${text}")
  string(REGEX REPLACE "(^|\n)\\." "\\1\\\\&." text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help as a no-fill block: its own layout of columns and indents stays.
function(preformatted out text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  roff(text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

help_of(help)
string(REGEX MATCH "^Usage: ([^\n]*)\n" usage "${help}")
if(NOT usage)
  message(FATAL_ERROR "${PROGRAM} --help does not begin with a Usage: line")
endif()
set(synopsis "${CMAKE_MATCH_1}")
string(LENGTH "${usage}" usage_length)
string(SUBSTRING "${help}" ${usage_length} -1 description)
string(REGEX REPLACE "^\n+" "" description "${description}")

string(TOUPPER "${NAME}" title)
roff(name_line "${NAME} - ${SUMMARY}")
roff(source "${SOURCE}")
preformatted(synopsis "${synopsis}")
preformatted(description "${description}")
set(page ".TH \"${title}\" 1 \"${DATE}\" \"${source}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${name_line}\n.SH SYNOPSIS\n${synopsis}.SH DESCRIPTION\n${description}")

if(COMMANDS)
  # The indented lines below "Commands:", each a name and what it does.
  string(REGEX MATCH "\nCommands:\n(( +[^\n]+\n)+)" listed "${help}")
  string(REGEX MATCHALL "[^\n]+" lines "${CMAKE_MATCH_1}")
  if(NOT lines)
    message(FATAL_ERROR "${PROGRAM} --help lists no commands")
  endif()
  string(APPEND page ".SH COMMANDS\n")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^ +([^ ]+)" command "${line}")
    set(command "${CMAKE_MATCH_1}")
    help_of(usage ${command})
    roff(heading "${command}")
    preformatted(usage "${usage}")
    string(APPEND page ".SS ${heading}\n${usage}")
  endforeach()
endif()

if(SEE_ALSO)
  set(references)
  foreach(page_name IN LISTS SEE_ALSO)
    roff(page_name "${page_name}")
    list(APPEND references ".BR ${page_name} (1)")
  endforeach()
  list(JOIN references ",\n" references)
  string(APPEND page ".SH \"SEE ALSO\"\n${references}\n")
endif()

string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
# -n: no name or time stamp in the gzip header, so the same page makes the same bytes.
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip ${plain}: ${result}")
endif()
