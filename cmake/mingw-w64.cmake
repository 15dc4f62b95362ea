# Cross-compiling for Windows with Debian's MinGW-w64 (posix threads flavour).
# Included by the per-architecture files, which set MINGW_TRIPLE.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Flags shared by everything built with this file: the tool, its tests, zlib
# and libpng (scripts/libpng uses this file too, and rebuilds both when it
# changes). Two aims: a release built anywhere, at any time, is the same
# bytes; and the .exe carries only the code it can reach. A build folder
# configured before a change here keeps its old flags in its cache (delete
# it); scripts/release always starts from an empty one.
get_filename_component(VELMARO_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
# One section per function and per datum, so that --gc-sections can drop what
# nothing reaches. Paths under the checkout are written relative to it, so
# that the folder of the build never reaches the output (through __FILE__ or
# debug information).
# The flags are one command line that the build's shell splits, so the path is
# quoted for a checkout such as "My Projects/velmaro". What double quotes do
# not hold literally, and the '=' that ends the old prefix, are refused rather
# than passed on as a broken flag.
if(VELMARO_ROOT MATCHES "[\"$`\\=\n]")
  message(FATAL_ERROR "The checkout's path ${VELMARO_ROOT} holds one of \" $ ` \\ = or a line break, "
    "which the compiler's -ffile-prefix-map cannot be given: move the checkout to a path without them.")
endif()
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections \"-ffile-prefix-map=${VELMARO_ROOT}/=\"")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
# ld writes the link time into the PE header unless told not to.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections -Wl,--no-insert-timestamp")
# Archives without member time stamps, owners or modes, whatever the default
# of the binutils at hand. CMake's Windows-GNU rules would overwrite these if
# they were set here, so they come from a rules file read after them.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-archives.cmake)
