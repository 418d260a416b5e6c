# Cross-build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-win32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DLL_TUKA_MINGW_TRIPLET x86_64-w64-mingw32)
# Debian installs the win32-threads compilers under a suffixed name as well;
# prefer it, so that an installed posix-threads variant is not picked up.
find_program(CMAKE_C_COMPILER NAMES ${DLL_TUKA_MINGW_TRIPLET}-gcc-win32 ${DLL_TUKA_MINGW_TRIPLET}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${DLL_TUKA_MINGW_TRIPLET}-g++-win32 ${DLL_TUKA_MINGW_TRIPLET}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${DLL_TUKA_MINGW_TRIPLET}-windres)
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "${DLL_TUKA_MINGW_TRIPLET} cross-compiler not found "
                      "(Debian: apt-get install g++-mingw-w64-x86-64-win32)")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${DLL_TUKA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime and the C++ standard library linked in, so that programs
# and the DLL need nothing but the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
