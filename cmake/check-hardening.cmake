# Run after each link of the .exe:
#   cmake -DEXE=velmaro-chat.exe -P check-hardening.cmake
# What the .exe asks of Windows to make an attack on it harder, read back
# from its headers, so that a toolchain or flag change cannot drop it unseen:
# - DYNAMIC_BASE (ASLR), and relocations for Windows to move it with: an
#   image whose relocations were stripped is loaded at its fixed base all
#   the same;
# - NX_COMPAT (DEP): no code runs from data;
# - for 64 bits, HIGH_ENTROPY_VA: ASLR over the whole 64-bit space, and
#   LARGE_ADDRESS_AWARE, without which Windows gives the process only its
#   low 2 GiB and that ASLR no room;
# - no section both writable and executable.

include(${CMAKE_CURRENT_LIST_DIR}/pe-file.cmake)

if(NOT DEFINED EXE)
  message(FATAL_ERROR "check-hardening.cmake: -DEXE=... missing")
endif()
get_filename_component(exe_name "${EXE}" NAME)

pe_header("${EXE}" pe)
math(EXPR file_header "${pe} + 4")
math(EXPR at "${file_header} + 2")
read_le("${EXE}" ${at} 2 section_count)
math(EXPR at "${file_header} + 16")
read_le("${EXE}" ${at} 2 optional_size)
math(EXPR at "${file_header} + 18")
read_le("${EXE}" ${at} 2 characteristics)
math(EXPR optional "${file_header} + 20")
read_le("${EXE}" ${optional} 2 magic)
if(magic EQUAL 0x20B)
  set(pe32plus TRUE)
  set(directories 112)
elseif(magic EQUAL 0x10B)
  set(pe32plus FALSE)
  set(directories 96)
else()
  message(FATAL_ERROR "${EXE}: unknown optional header (magic ${magic})")
endif()
math(EXPR at "${optional} + 70")
read_le("${EXE}" ${at} 2 dll_characteristics)
# Data directory 5: the base relocations.
math(EXPR at "${optional} + ${directories} + 5 * 8 + 4")
read_le("${EXE}" ${at} 4 relocations_size)

set(lost "")
math(EXPR flag "${dll_characteristics} & 0x40")
if(NOT flag)
  list(APPEND lost "DYNAMIC_BASE: Windows would load the .exe at its fixed address, no ASLR (ld's --dynamicbase)")
endif()
math(EXPR flag "${characteristics} & 0x1")
if(flag OR relocations_size EQUAL 0)
  list(APPEND lost "the base relocations: without them Windows cannot move the .exe, DYNAMIC_BASE or not "
                   "(ld's --disable-reloc-section, or an old -s, strips them)")
endif()
math(EXPR flag "${dll_characteristics} & 0x100")
if(NOT flag)
  list(APPEND lost "NX_COMPAT: data pages would run as code, no DEP (ld's --nxcompat)")
endif()
if(pe32plus)
  math(EXPR flag "${dll_characteristics} & 0x20")
  if(NOT flag)
    list(APPEND lost "HIGH_ENTROPY_VA: ASLR only within the low 4 GiB (ld's --high-entropy-va)")
  endif()
  math(EXPR flag "${characteristics} & 0x20")
  if(NOT flag)
    list(APPEND lost "LARGE_ADDRESS_AWARE: the process would get only its low 2 GiB, and HIGH_ENTROPY_VA no room "
                     "(ld's --large-address-aware)")
  endif()
endif()

# The section table follows the optional header, 40 bytes a section, its
# characteristics at 36: IMAGE_SCN_MEM_EXECUTE 0x20000000, _WRITE 0x80000000.
math(EXPR table "${optional} + ${optional_size}")
math(EXPR last "${section_count} - 1")
foreach(i RANGE 0 ${last})
  math(EXPR section "${table} + ${i} * 40")
  math(EXPR at "${section} + 36")
  read_le("${EXE}" ${at} 4 flags)
  math(EXPR both "${flags} & 0xA0000000")
  math(EXPR writable_executable "0xA0000000")
  if(both EQUAL writable_executable)
    # The name is 8 bytes padded with NULs, which CMake strings cannot hold.
    file(READ "${EXE}" hex OFFSET ${section} LIMIT 8 HEX)
    set(name "")
    foreach(at RANGE 0 14 2)
      string(SUBSTRING "${hex}" ${at} 2 byte)
      if(byte STREQUAL "00")
        break()
      endif()
      math(EXPR code "0x${byte}")
      string(ASCII ${code} char)
      string(APPEND name "${char}")
    endforeach()
    list(APPEND lost "section ${name} is both writable and executable: code could be written and run")
  endif()
endforeach()

if(lost)
  list(JOIN lost "\n  " text)
  message(FATAL_ERROR "${exe_name} has lost hardening it must keep:\n  ${text}\n"
          "Put back the flag or the linker default that was taken away.")
endif()
