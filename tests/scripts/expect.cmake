# Runs SCRIPT on LOG and fails unless it exits with STATUS and its output
# matches PATTERN, so that each log is refused for its own reason.
# Usage: cmake -DSCRIPT=<script> -DLOG=<log> -DSTATUS=<n> -DPATTERN=<regex> -P expect.cmake
# As check_exports.cmake: no recent feature, the oldest policy level that
# current CMake accepts without a deprecation warning.
cmake_minimum_required(VERSION 3.10)
execute_process(COMMAND sh "${SCRIPT}" "${LOG}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
if(NOT "${out}${err}" MATCHES "${PATTERN}")
  message(FATAL_ERROR "output does not match: ${PATTERN}")
endif()
