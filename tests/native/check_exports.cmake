# Fails unless LIBRARY exports, as defined functions, the R entry points
# under their plain names and the native routines under C++ symbol names.
# Usage: cmake -DLIBRARY=<shared library> [-DNM=<nm>] -P check_exports.cmake
# Nothing here needs a recent CMake; 3.10 is the oldest policy level that
# CMake 3.31 and 4.x accept without a deprecation warning.
cmake_minimum_required(VERSION 3.10)
if(NOT LIBRARY)
  message(FATAL_ERROR "set LIBRARY to the shared library to check")
endif()
if(NOT NM)
  set(NM nm)
endif()

set(plain_names R_init_Tarnwick _Tarnwick_fibonacci)
set(cxx_names "fibonacci(int)" "solution(int)" "hanoi(int, char, char, char)" "move(char, char)")

# The dynamic symbol table, one "address type name" line each; extra
# arguments go to nm (--demangle).
function(read_exports out)
  execute_process(COMMAND ${NM} -D --defined-only ${ARGN} ${LIBRARY}
    OUTPUT_VARIABLE table ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${error}")
  endif()
  set(${out} "${table}" PARENT_SCOPE)
endfunction()

read_exports(raw)
read_exports(demangled --demangle)

# A raw entry is the name exactly as written; a demangled entry with a
# parameter list can only come from a mangled name.
set(missing "")
function(look_for table_variable)
  foreach(name IN LISTS ARGN)
    string(FIND "${${table_variable}}" " T ${name}\n" at)
    if(at EQUAL -1)
      message("missing export: ${name}")
      list(APPEND missing "${name}")
    endif()
  endforeach()
  set(missing "${missing}" PARENT_SCOPE)
endfunction()
look_for(raw ${plain_names})
look_for(demangled ${cxx_names})

list(LENGTH missing count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} of 6 exports missing from ${LIBRARY}")
endif()
message(STATUS "all 6 exports present in ${LIBRARY}")
