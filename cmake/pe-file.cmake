# Reading a PE file's headers from CMake scripts (included by the checks run
# after each link).

# The little-endian integer of `bytes` bytes at `offset` of `file`.
function(read_le file offset bytes out)
  file(READ "${file}" hex OFFSET ${offset} LIMIT ${bytes} HEX)
  string(LENGTH "${hex}" length)
  math(EXPR want "${bytes} * 2")
  if(NOT length EQUAL want)
    message(FATAL_ERROR "${file}: too short to be a PE file")
  endif()
  set(value 0)
  math(EXPR last "${bytes} - 1")
  foreach(i RANGE ${last} 0 -1)  # little-endian: the last byte is the highest
    math(EXPR at "${i} * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The offset of the PE signature; fails unless there is one.
function(pe_header file out)
  read_le("${file}" 60 4 pe)  # e_lfanew
  file(READ "${file}" signature OFFSET ${pe} LIMIT 4 HEX)
  if(NOT signature STREQUAL "50450000")
    message(FATAL_ERROR "${file}: no PE signature")
  endif()
  set(${out} ${pe} PARENT_SCOPE)
endfunction()
