# Two launches on one device: the first plays to the second ending and unlocks achievement 10 (both
# go to the local game service's cloud folder); the save folder is then wiped, and the second launch
# must restore the ending and the achievement from the cloud and report nothing to the service again.
#   cmake -DVEYRA=… -DCONTENT=… -DINPUTS=dir -DWORK=dir -P RunTwoLaunches.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(launch label input)
  execute_process(COMMAND "${VEYRA}" --content "${CONTENT}" --data "${WORK}/data" --log "${WORK}/${label}.log"
                          --input "${INPUTS}/${input}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${label} launch ended with status ${status}:\n${out}${err}")
  endif()
  file(READ "${WORK}/${label}.log" log)
  set(log "${log}" PARENT_SCOPE)
endfunction()

launch(first journey-ember.txt)
foreach(wanted "G_END2 Passed!!!" "解锁成就：G_Achievement_10" "SaveGlobalAsync Suc!!!" "LocalGameService: achievement")
  string(FIND "${log}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the first launch never logged \"${wanted}\":\n${log}")
  endif()
endforeach()
if(NOT EXISTS "${WORK}/data/cloud/Save_0")
  message(FATAL_ERROR "the first launch uploaded nothing to the cloud folder")
endif()

file(REMOVE_RECURSE "${WORK}/data/Saves")
launch(second second-launch.txt)
string(FIND "${log}" "LocalGameService: achievement" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the second launch reported an achievement again:\n${log}")
endif()
file(READ "${WORK}/data/Saves/GlobalSave.json" global)
foreach(wanted "\"G_END2\":\"True\"" "\"G_Achievement_10\":\"True\"" "\"G_CurrentEnd\":\"G_END2\"")
  string(FIND "${global}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the restored global save lacks ${wanted}:\n${global}")
  endif()
endforeach()
message(STATUS "two launches: the ending and the achievement came back from the cloud, reported once")
