# Runs a command that must fail: passes when it exits with a status other
# than 0 and its output matches EXPECT (a regular expression), and fails,
# showing the output, otherwise.
#
#   cmake -DEXPECT=<regex> -P expect_failure.cmake -- COMMAND ARGS...
cmake_minimum_required(VERSION 3.22)

set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command OR NOT DEFINED EXPECT)
  message(FATAL_ERROR "usage: cmake -DEXPECT=<regex> -P expect_failure.cmake -- COMMAND ARGS...")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
list(JOIN command " " command)
if(status EQUAL 0)
  message(FATAL_ERROR "'${command}' passed (status 0), where it must fail:\n${output}")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "'${command}' failed (status ${status}) without saying '${EXPECT}':\n${output}")
endif()
message(STATUS "'${command}' failed as it must (status ${status}), saying '${CMAKE_MATCH_0}'")
