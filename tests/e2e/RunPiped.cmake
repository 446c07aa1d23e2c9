# Plays the demo with standard input from a file, as `printf … | veyra` does, and checks that the
# screen holds the play alone: the expected lines in order on stdout, no log line on either stream,
# and on stderr only the closing line naming the log file in the data folder, which holds the log.
#   cmake -DVEYRA=… -DCONTENT=… -DINPUT=moves.txt -DEXPECTED=screen.txt -DWORK=dir -P RunPiped.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${VEYRA}" --content "${CONTENT}" --data "${WORK}/data"
                INPUT_FILE "${INPUT}" RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 60)

set(failures "")
if(NOT status STREQUAL "0")
  string(APPEND failures "exit status ${status}, expected 0\n")
endif()

# Exactly what a terminal player sees.
file(READ "${EXPECTED}" expected)
if(NOT stdout STREQUAL expected)
  string(APPEND failures "the screen differs from ${EXPECTED}\n")
endif()

foreach(stream stdout stderr)
  if("${${stream}}" MATCHES "\\] (DEBUG|INFO|WARN|ERROR) ")
    string(APPEND failures "${stream} holds log lines\n")
  endif()
endforeach()

string(REGEX MATCHALL "\n" stderr_lines "${stderr}")
list(LENGTH stderr_lines count)
set(summary "^veyra: logged [a-z0-9]+ warnings? and [a-z0-9]+ errors?; the whole log is in ${WORK}/data/veyra.log\n$")
if(NOT count EQUAL 1 OR NOT stderr MATCHES "${summary}")
  string(APPEND failures "stderr is not the one closing line naming ${WORK}/data/veyra.log\n")
endif()

if(EXISTS "${WORK}/data/veyra.log")
  file(READ "${WORK}/data/veyra.log" log)
  if(NOT log MATCHES "INFO  Printed: The rain had not stopped for three days.")
    string(APPEND failures "the log file lacks the printed lines\n")
  endif()
else()
  string(APPEND failures "no log file in the data folder\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}--- stdout ---\n${stdout}--- stderr ---\n${stderr}")
endif()
