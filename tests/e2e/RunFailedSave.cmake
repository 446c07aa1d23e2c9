# A save the disk refuses: the first night played to its CustomSave (quit-mid-story.txt, without
# its ending at the title) with a save folder that cannot be written, and the player must be told.
# As root a read-only folder still takes writes, so the folder is a plain file there; otherwise it
# is a folder without write permission, which the notice calls read-only.
#   cmake -DVEYRA=… -DCONTENT=… -DINPUTS=dir -DWORK=dir -P RunFailedSave.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

# The first night as the journey recorder wrote it, up to the save.
file(STRINGS "${INPUTS}/quit-mid-story.txt" lines)
set(input "")
foreach(line IN LISTS lines)
  if(line MATCHES "^until \"ReLoadEngine\"")
    break()
  endif()
  string(APPEND input "${line}\n")
endforeach()
string(APPEND input "until \"Notice: The game could not be saved: \" 10\nwait 1\nquit\n")
file(WRITE "${WORK}/input.txt" "${input}")

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  file(TOUCH "${WORK}/data/Saves")
  set(reason "the save folder cannot be written to")
else()
  file(MAKE_DIRECTORY "${WORK}/data/Saves")
  file(CHMOD "${WORK}/data/Saves" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE)
  set(reason "the save folder is read-only")
endif()

execute_process(COMMAND "${VEYRA}" --content "${CONTENT}" --data "${WORK}/data" --log "${WORK}/run.log"
                        --input "${WORK}/input.txt"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(IS_DIRECTORY "${WORK}/data/Saves")
  file(CHMOD "${WORK}/data/Saves" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
file(READ "${WORK}/run.log" log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run ended with status ${status}:\n${out}${err}\n--- log ---\n${log}")
endif()
foreach(wanted "CustomSave: the game could not be saved" "Notice: The game could not be saved: ${reason}"
               "Panel shown: Notice")
  string(FIND "${log}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log has no line containing: ${wanted}\n--- log ---\n${log}")
  endif()
endforeach()
string(FIND "${log}" "ReLoadEngine" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the game left for the title as if the save had worked\n--- log ---\n${log}")
endif()
message(STATUS "the failed save was told: ${reason}")
