# Cross-builds both tools for 64-bit Windows with Debian's mingw-w64 (the
# POSIX-threads flavour, for std::thread and friends in the tests). Every
# program is linked statically, so an .exe imports only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELP_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KELP_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KELP_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KELP_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and from what the build
# makes for the target (the XML library, GoogleTest), never from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KELP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under wine, in a prefix of the build's own.
find_program(KELP_WINE wine)
if(KELP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      sh ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()
