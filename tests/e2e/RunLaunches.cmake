# Several launches on one device, one after the other on the same data folder: each plays an input
# script of this folder (whose `until` and `expect` lines say what that launch must see) and must end
# with status 0; no launch may log an error.
#   cmake -DVEYRA=… -DCONTENT=… -DINPUTS=dir -DWORK=dir -DSCRIPTS=a.txt@@b.txt -P RunLaunches.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "@@" ";" scripts "${SCRIPTS}")

set(index 0)
foreach(script IN LISTS scripts)
  math(EXPR index "${index} + 1")
  execute_process(COMMAND "${VEYRA}" --content "${CONTENT}" --data "${WORK}/data" --log "${WORK}/launch${index}.log"
                          --input "${INPUTS}/${script}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  file(READ "${WORK}/launch${index}.log" log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "launch ${index} (${script}) ended with status ${status}:\n${out}${err}")
  endif()
  string(FIND "${log}" "] ERROR " at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "launch ${index} (${script}) logged an error:\n${log}")
  endif()
endforeach()
