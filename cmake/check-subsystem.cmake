# Run after each link of the .exe:
#   cmake -DEXE=velmaro-chat.exe -DMAJOR=5 -DMINOR=2 -P check-subsystem.cmake
# Windows gives a program whose PE subsystem version is 6.0 or later a wider
# frame, and so a smaller client area for the same outer size; the windows'
# sizes are written for the older, thinner frame. A toolchain or flag change
# that moved the version would clip the windows without a word: fail here.

include(${CMAKE_CURRENT_LIST_DIR}/pe-file.cmake)

pe_header("${EXE}" pe)
# The optional header follows the 4-byte signature and the 20-byte file
# header; the subsystem version sits at the same place in PE32 and PE32+.
math(EXPR optional "${pe} + 24")
math(EXPR major_at "${optional} + 48")
math(EXPR minor_at "${optional} + 50")
read_le("${EXE}" ${major_at} 2 major)
read_le("${EXE}" ${minor_at} 2 minor)
if(major GREATER_EQUAL 6)
  message(FATAL_ERROR "${EXE}: PE subsystem version ${major}.${minor}. From 6.0 on Windows draws a "
                      "wider frame, and the windows' client areas shrink below the sizes they are laid out for.")
endif()
if(NOT major EQUAL MAJOR OR NOT minor EQUAL MINOR)
  message(FATAL_ERROR "${EXE}: PE subsystem version ${major}.${minor}, but the link asked for ${MAJOR}.${MINOR}.")
endif()
