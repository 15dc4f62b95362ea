# Run after each link of the .exe:
#   cmake -DEXE=velmaro-chat.exe -DLIMIT=524288 -P check-size.cmake
# The tool is one small download. The pictures drawn for 200 % and the icon at
# every size took the 32-bit .exe close to its 512 KiB; whatever comes next
# has to find its room rather than push the file past it unnoticed.
file(SIZE "${EXE}" size)
if(size GREATER LIMIT)
  math(EXPR over "${size} - ${LIMIT}")
  get_filename_component(name "${EXE}" NAME)
  message(FATAL_ERROR "${name} is ${size} bytes, ${over} more than the ${LIMIT} it may have. "
                      "The README's size notes say where the bytes go.")
endif()
