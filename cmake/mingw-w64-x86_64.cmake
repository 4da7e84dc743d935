# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (POSIX threads flavour).
#
# The third-party libraries (curl with Schannel, PCRE2, RE2, GoogleTest) come from the prefix
# VANTREL_WIN64_DEPS, which scripts/build-windows fills once; by default the prefix it last made
# ("current" in its cache folder). Programs link everything statically, so they need only the DLLs
# that ship with Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTREL_MINGW_TRIPLE}-windres)

if(NOT VANTREL_WIN64_DEPS)
  if(DEFINED ENV{VANTREL_WIN64_DEPS})
    set(VANTREL_WIN64_DEPS "$ENV{VANTREL_WIN64_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(VANTREL_WIN64_DEPS "$ENV{XDG_CACHE_HOME}/vantrel/win64/current")
  else()
    set(VANTREL_WIN64_DEPS "$ENV{HOME}/.cache/vantrel/win64/current")
  endif()
endif()
set(VANTREL_WIN64_DEPS "${VANTREL_WIN64_DEPS}" CACHE PATH
    "Prefix of the cross-built third-party libraries (made by scripts/build-windows)")
# try_compile projects read this file again; hand them the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTREL_WIN64_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTREL_MINGW_TRIPLE} ${VANTREL_WIN64_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the prefix's .pc files only, with the libraries a static link needs.
set(ENV{PKG_CONFIG_LIBDIR} "${VANTREL_WIN64_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# libstdc++, libgcc and winpthread go into each program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine in the build's own Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine)
