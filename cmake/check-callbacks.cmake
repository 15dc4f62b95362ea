# Every way in from Windows must keep what it throws on the tool's side
# (app/callback_win32.h). Lists, and fails on:
#   - a function of the callback convention defined anywhere but there
#     (window, subclass, timer and hook procedures are registered through
#     its templates instead), wWinMain aside;
#   - a COM method that neither answers through Answer nor is noexcept
#     (the reference counts, which cannot throw).
# Usage: cmake -DSOURCE_DIR=... -P check-callbacks.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
     ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h)
set(guard ${SOURCE_DIR}/app/callback_win32.h)
set(missed "")
foreach(file IN LISTS sources)
  if(file STREQUAL guard)
    continue()
  endif()
  file(READ ${file} text)
  # Brackets and semicolons would split CMake's lists.
  string(REPLACE ";" "@" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  # A named function of the convention; pointers to such functions, as in
  # "(WINAPI* name)", are not definitions.
  string(REGEX MATCHALL "(CALLBACK|WINAPI|APIENTRY|__stdcall)[ \t\n]+[A-Za-z_][A-Za-z0-9_:]*[ \t\n]*\\(" procs "${text}")
  foreach(proc IN LISTS procs)
    if(NOT proc MATCHES "wWinMain")
      string(REGEX REPLACE "[ \t\n]+" " " proc "${proc}")
      list(APPEND missed "${name}: ${proc}")
    endif()
  endforeach()
  string(REGEX MATCHALL "STDMETHODCALLTYPE[^@]*@" methods "${text}")
  foreach(method IN LISTS methods)
    if(NOT method MATCHES "noexcept" AND NOT method MATCHES "\\{[ \t\n]*return Answer\\(")
      string(REGEX MATCH "STDMETHODCALLTYPE[ \t\n]+[A-Za-z_]+" head "${method}")
      list(APPEND missed "${name}: ${head}")
    endif()
  endforeach()
endforeach()
if(missed)
  list(JOIN missed "\n  " shown)
  message(FATAL_ERROR "A way in from Windows that does not go through app/callback_win32.h:\n  ${shown}\n"
          "Register the procedure through GuardedWindowProc or GuardedSubclassProc, "
          "and answer a COM method through Answer.")
endif()
