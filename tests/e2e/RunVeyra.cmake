# Runs the built veyra binary once and checks what a player or CI would see: the exit status, lines
# of the log file and of the output. Called by ctest as
#   cmake -DVEYRA=… -DARGS=a@@b -DSTATUS=0 -DWORK=dir [-DLOG=x@@y] [-DLOG_EXCLUDES=…] [-DOUTPUT=…]
#         [-DSLOT=file] [-DPLANT=name -DCONTENT=dir] [-DRUN_TIMEOUT=s] -P RunVeyra.cmake
# PLANT copies CONTENT to @WORK@/content with that screen fault planted (PlantFault.cmake).
# SLOT puts that file into the fresh data folder as the game slot Saves/1.json before the run.
# Lists are joined with "@@", since log lines may hold semicolons and bars.

cmake_minimum_required(VERSION 3.25)

foreach(required VEYRA ARGS STATUS WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunVeyra.cmake needs -D${required}=…")
  endif()
endforeach()

function(split out text)
  if(text STREQUAL "")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "@@" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

split(args "${ARGS}")
split(log_wanted "${LOG}")
split(log_unwanted "${LOG_EXCLUDES}")
split(output_wanted "${OUTPUT}")

# A fresh data folder each run, so saves and preferences of an earlier run change nothing.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "@WORK@" "${WORK}" args "${args}")
if(DEFINED PLANT AND NOT PLANT STREQUAL "")
  include(${CMAKE_CURRENT_LIST_DIR}/PlantFault.cmake)
endif()
if(DEFINED SLOT AND NOT SLOT STREQUAL "")
  file(MAKE_DIRECTORY "${WORK}/data/Saves")
  file(COPY_FILE "${SLOT}" "${WORK}/data/Saves/1.json")
endif()

if(NOT RUN_TIMEOUT)
  set(RUN_TIMEOUT 60)
endif()
execute_process(COMMAND "${VEYRA}" ${args}
                RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT ${RUN_TIMEOUT})
set(output "${stdout}${stderr}")
set(log "")
if(EXISTS "${WORK}/run.log")
  file(READ "${WORK}/run.log" log)
endif()

set(failures "")
if(NOT status STREQUAL "${STATUS}")
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()
foreach(text IN LISTS log_wanted)
  string(FIND "${log}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND failures "the log has no line containing: ${text}\n")
  endif()
endforeach()
foreach(text IN LISTS log_unwanted)
  string(FIND "${log}" "${text}" at)
  if(NOT at EQUAL -1)
    string(APPEND failures "the log contains what it must not: ${text}\n")
  endif()
endforeach()
foreach(text IN LISTS output_wanted)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND failures "the output does not contain: ${text}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "veyra ${args}\n${failures}--- output ---\n${output}--- log ---\n${log}")
endif()
