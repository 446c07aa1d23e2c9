# A player's journey through the demo: one or more launches on one fresh data folder, each driven by
# an input script of this folder (its `until` lines say what that launch must see), then what the
# player keeps: the global save, the cloud records the local game service holds and the
# achievements it was told about.
#   cmake -DVEYRA=… -DCONTENT=… -DINPUTS=dir -DWORK=dir -DSCRIPTS=a.txt@@b.txt [-DARGS=x@@y]
#         [-DLOG=…] [-DEXCLUDES=…] [-DGLOBAL=…] [-DNOT_GLOBAL=…] [-DCLOUD=…] [-DREPORTED=…] -P RunJourney.cmake
# LOG: texts some launch's log must hold; EXCLUDES: texts no log may hold; GLOBAL (NOT_GLOBAL): texts
# Saves/GlobalSave.json holds (does not hold) after the last
# launch; CLOUD: texts of the cloud package (its records Save_0, Save_1 … joined); REPORTED:
# game-service achievement ids that cloud/achievements.json must list. WINDOW=ON plays with
# --window, under xvfb-run when there is no display (the run says SKIP where neither is there).
# SHAPE=WxH starts each launch's script by resizing the screen to W x H; AUDIT=ON plays with
# --audit, so any screen fault fails the launch (status 4, its "Audit: " lines shown); FIXED_DT
# sets the frame time (a window that draws every frame for the audit runs fewer of them).

cmake_minimum_required(VERSION 3.25)

function(split out text)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "@@" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

split(scripts "${SCRIPTS}")
split(args "${ARGS}")
split(log_wanted "${LOG}")
split(log_unwanted "${EXCLUDES}")
split(global_wanted "${GLOBAL}")
split(global_unwanted "${NOT_GLOBAL}")
split(cloud_wanted "${CLOUD}")
split(reported_wanted "${REPORTED}")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(launcher "")
if(WINDOW)
  list(APPEND args --window)
  if("$ENV{DISPLAY}" STREQUAL "")
    find_program(XVFB_RUN xvfb-run)
    if(NOT XVFB_RUN)
      message(STATUS "SKIP: no display and no xvfb-run for the window (scripts/deps.sh installs xvfb)")
      return()
    endif()
    set(launcher "${XVFB_RUN}" -a -s "-screen 0 1920x1080x24")
  endif()
endif()

if(AUDIT)
  list(APPEND args --audit)
endif()
if(FIXED_DT)
  list(APPEND args --fixed-dt ${FIXED_DT})
endif()

set(logs "")
set(index 0)
foreach(script IN LISTS scripts)
  math(EXPR index "${index} + 1")
  set(input "${INPUTS}/${script}")
  if(SHAPE)
    string(REPLACE "x" " " size "${SHAPE}")
    file(READ "${input}" steps)
    set(input "${WORK}/launch${index}-${SHAPE}.txt")
    file(WRITE "${input}" "resize ${size}\n${steps}")
  endif()
  execute_process(COMMAND ${launcher} "${VEYRA}" --content "${CONTENT}" --data "${WORK}/data" --log "${WORK}/launch${index}.log"
                          --input "${input}" ${args}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 450)
  if(NOT status EQUAL 0)
    set(findings "")
    if(EXISTS "${WORK}/launch${index}.log")
      file(STRINGS "${WORK}/launch${index}.log" findings REGEX "Audit: ")
      list(JOIN findings "\n" findings)
    endif()
    message(FATAL_ERROR "launch ${index} (${script}) ended with status ${status}:\n${findings}\n${out}${err}")
  endif()
  file(READ "${WORK}/launch${index}.log" log)
  string(APPEND logs "${log}")
  string(FIND "${log}" "Script command failed" at)
  if(NOT at EQUAL -1)
    string(REGEX MATCH "[^\n]*Script command failed[^\n]*" failed "${log}")
    message(FATAL_ERROR "launch ${index} (${script}): a story command failed:\n${failed}")
  endif()
endforeach()

function(require what text wanted)
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks ${wanted}")
  endif()
endfunction()

foreach(wanted IN LISTS log_wanted)
  require("the log" "${logs}" "${wanted}")
endforeach()

foreach(unwanted IN LISTS log_unwanted)
  string(FIND "${logs}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the log holds ${unwanted}")
  endif()
endforeach()

set(global "")
if(EXISTS "${WORK}/data/Saves/GlobalSave.json")
  file(READ "${WORK}/data/Saves/GlobalSave.json" global)
endif()
foreach(wanted IN LISTS global_wanted)
  require("the global save" "${global}" "${wanted}")
endforeach()
foreach(unwanted IN LISTS global_unwanted)
  string(FIND "${global}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the global save holds ${unwanted}, which this journey never reached")
  endif()
endforeach()

set(cloud "")
foreach(record RANGE 0 200)
  if(NOT EXISTS "${WORK}/data/cloud/Save_${record}")
    break()
  endif()
  file(READ "${WORK}/data/cloud/Save_${record}" part)
  string(APPEND cloud "${part}")
endforeach()
foreach(wanted IN LISTS cloud_wanted)
  require("the cloud package" "${cloud}" "${wanted}")
endforeach()

set(reported "")
if(EXISTS "${WORK}/data/cloud/achievements.json")
  file(READ "${WORK}/data/cloud/achievements.json" reported)
endif()
foreach(wanted IN LISTS reported_wanted)
  require("the game service's achievements" "${reported}" "\"${wanted}\"")
endforeach()
message(STATUS "journey of ${index} launch(es): log, global save, cloud package and reported achievements as expected")
