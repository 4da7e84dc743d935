# Compiler options for every Vantrel target, given per target (never globally) so that imported and
# generated targets keep their own.
#
#   vantrel_target_options(<target>)  -- call once for each library, program and test Vantrel adds.
#
# VANTREL_WERROR turns warnings into errors; VANTREL_SANITIZE adds the address and
# undefined-behaviour sanitizers; VANTREL_FUZZ builds for libFuzzer (with the same sanitizers).
# vantrel_check_target_options() (called once at the end of the top-level CMakeLists.txt) makes a
# target that was never given the options a configure error.

option(VANTREL_WERROR "Treat compiler warnings as errors" OFF)
option(VANTREL_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(VANTREL_FUZZ "Build the libFuzzer targets (clang only); leaves out the window" OFF)

set(VANTREL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# GCC 12 inlines libstdc++'s string concatenation and then reports a memcpy overlap of some
# 2^63 bytes that cannot happen (GCC bug 105329); the warning says nothing true at that version.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VANTREL_WARNINGS -Wno-restrict)
endif()
set(VANTREL_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer
                       -fno-sanitize-recover=undefined)
set(VANTREL_SANITIZER_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/sanitizer_suppressions.cpp)

function(vantrel_target_options target)
  target_compile_options(${target} PRIVATE ${VANTREL_WARNINGS})
  if(VANTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VANTREL_SANITIZE OR VANTREL_FUZZ)
    target_compile_options(${target} PRIVATE ${VANTREL_SANITIZERS})
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # The leak checker's suppressions: caches of glibc's it cannot follow.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${VANTREL_SANITIZER_SUPPRESSIONS})
    endif()
  endif()
  if(VANTREL_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  set_property(TARGET ${target} PROPERTY VANTREL_OPTIONS_GIVEN TRUE)
endfunction()

# Every library and program defined under `dir` (recursively) must have called
# vantrel_target_options. Targets that CMake or Qt generate (resource objects, utilities) are not
# compiled from Vantrel's sources and are left alone.
function(vantrel_check_target_options dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      get_target_property(given ${target} VANTREL_OPTIONS_GIVEN)
      if(NOT given)
        message(FATAL_ERROR "${target} (in ${dir}) does not call vantrel_target_options(${target})")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    vantrel_check_target_options(${subdir})
  endforeach()
endfunction()
