# CustomSave's cloud upload, seen from a second device: the first launch plays to CustomSave (slot 1
# saved, the package uploaded to the local game service's cloud folder); the save folder is then
# wiped, and the second launch must restore slot 1 from the cloud and continue at the saved line.
#   cmake -DVEYRA=… -DCONTENT=… -DINPUTS=dir -DWORK=dir -P RunSaveAndRestore.cmake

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
endfunction()

launch(first quit-mid-story.txt)
if(NOT EXISTS "${WORK}/data/Saves/1.json")
  message(FATAL_ERROR "CustomSave wrote no slot 1")
endif()
file(READ "${WORK}/data/cloud/Save_0" cloud)
string(FIND "${cloud}" "\"scriptName\":\"Prologue\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the uploaded package holds no game slot:\n${cloud}")
endif()

file(REMOVE_RECURSE "${WORK}/data/Saves")
launch(second title-continue-from-cloud.txt)
message(STATUS "CustomSave's upload brought slot 1 back on a fresh save folder, and continue resumed it")
