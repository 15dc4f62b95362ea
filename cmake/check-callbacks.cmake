# Every way in from Windows must keep what it throws on the tool's side
# (app/callback_win32.h). Lists, and fails on:
#   - a function of the callback convention defined anywhere but there
#     (window, subclass, timer and hook procedures are registered through
#     its templates instead), wWinMain aside;
#   - a COM method, however its convention is spelled (STDMETHODCALLTYPE,
#     STDMETHODIMP, IFACEMETHODIMP, STDMETHOD(name), their _(type) forms and
#     the V ones), whose body does not begin by answering through Answer.
#     Only AddRef and Release may do without it, declared noexcept: they
#     only count. Any other method that is noexcept and throws, as a lack of
#     memory does, ends the tool through std::terminate. A declaration
#     without its body is listed too: the method is written where declared.
# Comments and literals are blanked first, so that a word in them counts for
# nothing; noexcept(...) with a condition is not taken as noexcept.
# Usage: cmake -DSOURCE_DIR=... -P check-callbacks.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
     ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h)
set(guard ${SOURCE_DIR}/app/callback_win32.h)
# Whatever a macro of either family starts is taken for a COM method.
set(com_word "STDMETHOD|IFACEMETHOD")
set(ident "[A-Za-z_][A-Za-z0-9_]*")
# A string or character literal, a line comment or a block comment: the
# leftmost wins, so a "//" inside a string stays part of the string.
set(blank "\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/")
string(ASCII 1 mark)
set(missed "")
foreach(file IN LISTS sources)
  if(file STREQUAL guard)
    continue()
  endif()
  file(READ ${file} text)
  string(REGEX REPLACE "${blank}" " " text "${text}")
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

  # Each method from its convention's word to the end of its first
  # statement, or to the next method where a body has none.
  string(REGEX REPLACE "(${com_word})" "${mark}\\1" text "${text}")
  string(REGEX MATCHALL "${mark}[^${mark}@]*" methods "${text}")
  foreach(method IN LISTS methods)
    string(REPLACE "${mark}" "" method "${method}")
    string(REGEX REPLACE "[ \t\n]+" " " method "${method}")
    string(REGEX REPLACE " ?([(),]) ?" "\\1" method "${method}")
    # The spellings, each giving the method's name and what follows it.
    set(parts "")
    if(method MATCHES "^(STDMETHOD|STDMETHODV|IFACEMETHOD|IFACEMETHODV)\\((${ident})\\)(.*)$")
      set(parts "${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
    elseif(method MATCHES "^(STDMETHOD|STDMETHODV|IFACEMETHOD|IFACEMETHODV)_\\([^,()]*,(${ident})\\)(.*)$")
      set(parts "${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
    elseif(method MATCHES "^(STDMETHODIMP|STDMETHODIMPV|IFACEMETHODIMP|IFACEMETHODIMPV)_\\([^()]*\\) ?(${ident}(::${ident})*)(.*)$")
      set(parts "${CMAKE_MATCH_2}|${CMAKE_MATCH_4}")
    elseif(method MATCHES "^(STDMETHODIMP|STDMETHODIMPV|IFACEMETHODIMP|IFACEMETHODIMPV|STDMETHODCALLTYPE|STDMETHODVCALLTYPE) (${ident}(::${ident})*)(.*)$")
      set(parts "${CMAKE_MATCH_2}|${CMAKE_MATCH_4}")
    endif()
    string(REGEX MATCH "^[^ (]*" spelling "${method}")
    if(parts STREQUAL "")
      string(SUBSTRING "${method}" 0 60 shown)
      list(APPEND missed "${name}: ${shown} (a spelling this check does not read)")
      continue()
    endif()
    string(REGEX REPLACE "\\|.*" "" method_name "${parts}")
    string(REGEX REPLACE "^[^|]*\\|" "" rest "${parts}")
    string(REGEX REPLACE ".*::" "" short_name "${method_name}")
    # Up to the body: parameters, qualifiers, noexcept, override.
    string(REGEX REPLACE "\\{.*" "" head "${rest}")
    string(FIND "${rest}" "{" open)
    set(body "")
    if(open GREATER -1)
      string(SUBSTRING "${rest}" ${open} -1 body)
    endif()
    if(body MATCHES "^\\{ ?return Answer\\(")
      continue()
    endif()
    if(short_name MATCHES "^(AddRef|Release)$" AND head MATCHES "(^|[^A-Za-z0-9_])noexcept($|[^A-Za-z0-9_ (]| [^(])")
      continue()
    endif()
    list(APPEND missed "${name}: ${spelling} ${method_name}")
  endforeach()
endforeach()
if(missed)
  list(JOIN missed "\n  " shown)
  message(FATAL_ERROR "A way in from Windows that does not go through app/callback_win32.h:\n  ${shown}\n"
          "Register the procedure through GuardedWindowProc or GuardedSubclassProc, "
          "and answer a COM method through Answer (its body's first statement, where it is declared); "
          "only AddRef and Release may be noexcept instead.")
endif()
