# Run after each link of the .exe:
#   cmake -DEXE=velmaro-chat.exe -DOBJDUMP=x86_64-w64-mingw32-objdump
#         -DLIST=cmake/imports-win64.txt [-DSOURCE_DIR=checkout] -P check-imports.cmake
# Every function the .exe imports sets how old a Windows it can start on: the
# loader refuses the whole program when one is missing. LIST holds them all,
# each one checked against the Windows the README names for this .exe, so
# the build fails on an import that nobody has checked, and on a listed one
# that is gone, so the list stays exactly what the .exe needs.
#
# The list: one "dll function" per line (the DLL in lower case, as Windows
# matches it without case; "dll #N" for an import by ordinal), sorted;
# "#" starts a comment, blank lines are ignored.

foreach(var EXE OBJDUMP LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check-imports.cmake: -D${var}=... missing")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${EXE}: ${OBJDUMP} -p failed")
endif()

# objdump -p prints, per DLL:
#   DLL Name: KERNEL32.dll
#   vma:  Hint/Ord Member-Name Bound-To
#   <tab>54f8a<tab>   20  AddVectoredExceptionHandler
# and an import by ordinal with "<none>" for its name.
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
set(imported "")
set(dll "")
set(in_imports FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^The Import Tables")
    set(in_imports TRUE)
  elseif(in_imports AND line MATCHES "^The [A-Z]|^PE File Base Relocations")
    break()
  elseif(NOT in_imports)
    continue()
  elseif(line MATCHES "^[ \t]*DLL Name: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" dll)
    string(TOLOWER "${dll}" dll)
  elseif(dll AND line MATCHES "^\t[0-9a-fA-F]+\t? +([0-9]+) +<none>")
    list(APPEND imported "${dll} #${CMAKE_MATCH_1}")
  elseif(dll AND line MATCHES "^\t[0-9a-fA-F]+\t +[0-9]+ +([^ \t]+)")
    list(APPEND imported "${dll} ${CMAKE_MATCH_1}")
  elseif(line STREQUAL "")
    set(dll "")
  endif()
endforeach()
if(NOT imported)
  message(FATAL_ERROR "${EXE}: no imports found in the output of ${OBJDUMP} -p; has its format changed?")
endif()
list(REMOVE_DUPLICATES imported)
list(SORT imported)

file(STRINGS "${LIST}" entries)
set(listed "")
set(previous "")
set(unsorted "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "#.*$" "" entry "${entry}")
  if(entry MATCHES "^[ \t]*$")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" " " entry "${entry}")
  string(STRIP "${entry}" entry)
  if(previous AND NOT previous STRLESS entry)
    list(APPEND unsorted "${entry}")
  endif()
  set(previous "${entry}")
  list(APPEND listed "${entry}")
endforeach()
if(unsorted)
  list(JOIN unsorted "\n  " text)
  message(FATAL_ERROR "${LIST}: not sorted, or listed twice, at:\n  ${text}")
endif()

set(unexpected ${imported})
list(REMOVE_ITEM unexpected ${listed})
set(stale ${listed})
list(REMOVE_ITEM stale ${imported})
get_filename_component(exe_name "${EXE}" NAME)
set(list_name "${LIST}")
if(DEFINED SOURCE_DIR)
  file(RELATIVE_PATH list_name "${SOURCE_DIR}" "${LIST}")
endif()
set(report "")
if(unexpected)
  list(JOIN unexpected "\n  " text)
  string(APPEND report "${exe_name} imports what ${list_name} does not list:\n  ${text}\n"
         "A Windows that lacks one of these will not start the program at all. If each is in the "
         "oldest Windows the README names for this .exe (\"Which Windows\"), add its line to the "
         "list; if it is newer, look it up at run time with GetProcAddress instead.\n")
endif()
if(stale)
  list(JOIN stale "\n  " text)
  string(APPEND report "${list_name} lists what ${exe_name} no longer imports:\n  ${text}\n"
         "Remove those lines, so that the list stays exactly what the .exe needs.\n")
endif()
if(report)
  message(FATAL_ERROR "${report}")
endif()
