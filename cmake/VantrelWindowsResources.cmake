# Windows resources of Vantrel's programs: an application manifest, the program's icon and a version
# block, in a resource script (.rc) that is one of the program's sources, compiled by CMake's RC
# language (the toolchain's windres) and linked into the program.
#
#   vantrel_windows_resources(<target> DESCRIPTION <text> MANIFEST <file.manifest.in>)
#
# DESCRIPTION is the FileDescription Explorer shows; MANIFEST a manifest template in
# packaging/windows/ (or an absolute path). Outside Windows the call does nothing, so a program's
# CMakeLists makes it unconditionally.
#
# The icon group (16, 24, 32, 48 and 256 pixels) is rendered at build time from VANTREL_ICON_SVG
# (set before this file is included) with rsvg-convert and packed by icotool into
# VANTREL_WINDOWS_ICON (made by the target vantrel_windows_icon); the installer carries the same
# file. The script names the icon and the manifest by their full paths, and its object depends on
# both files, so a changed picture or manifest compiles the script again.

if(NOT EXISTS "${VANTREL_ICON_SVG}")
  message(FATAL_ERROR "VANTREL_ICON_SVG names no file: '${VANTREL_ICON_SVG}'")
endif()
set(VANTREL_WINDOWS_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)

# "Copyright (C) <year> <holder>. All rights reserved." from packaging/copyright's first stanza,
# while its licence is "proprietary"; "... Licensed under <licence>." once it is another.
function(vantrel_legal_copyright out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/copyright holders REGEX "^Copyright: ")
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/copyright licences REGEX "^License: ")
  list(GET holders 0 holder)
  list(GET licences 0 licence)
  string(REGEX REPLACE "^Copyright: *" "" holder "${holder}")
  string(REGEX REPLACE "^License: *" "" licence "${licence}")
  if(licence STREQUAL "proprietary")
    set(${out} "Copyright (C) ${holder}. All rights reserved." PARENT_SCOPE)
  else()
    set(${out} "Copyright (C) ${holder}. Licensed under ${licence}." PARENT_SCOPE)
  endif()
endfunction()

# The project's version as four numbers (missing parts 0) joined by `separator`: "0,1,0,0" for a
# VERSIONINFO statement, "0.1.0.0" for a manifest or the installer.
function(vantrel_version_numbers separator out)
  set(numbers)
  foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND numbers 0)
    else()
      list(APPEND numbers ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN numbers "${separator}" joined)
  set(${out} ${joined} PARENT_SCOPE)
endfunction()

if(WIN32)
  # Called here, in the top-level directory's scope, so that every program can have a script.
  enable_language(RC)
  find_program(VANTREL_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(VANTREL_ICOTOOL icotool REQUIRED)
  set(icon_dir ${CMAKE_BINARY_DIR}/windows-icon)
  set(VANTREL_WINDOWS_ICON ${icon_dir}/vantrel.ico)
  set(pictures)
  foreach(size 16 24 32 48 256)
    add_custom_command(
      OUTPUT ${icon_dir}/vantrel-${size}.png
      COMMAND ${VANTREL_RSVG_CONVERT} --width=${size} --height=${size} --format=png
              --output=${icon_dir}/vantrel-${size}.png ${VANTREL_ICON_SVG}
      DEPENDS ${VANTREL_ICON_SVG}
      VERBATIM)
    list(APPEND pictures ${icon_dir}/vantrel-${size}.png)
  endforeach()
  # The small sizes as bitmaps, which every Windows reads; 256 pixels as PNG (-r), as Windows
  # Vista and later store it.
  list(POP_BACK pictures large_picture)
  add_custom_command(
    OUTPUT ${VANTREL_WINDOWS_ICON}
    COMMAND ${VANTREL_ICOTOOL} --create --output=${VANTREL_WINDOWS_ICON} ${pictures}
            --raw=${large_picture}
    DEPENDS ${pictures} ${large_picture}
    VERBATIM)
  add_custom_target(vantrel_windows_icon DEPENDS ${VANTREL_WINDOWS_ICON})
  unset(icon_dir)
  unset(pictures)
  unset(large_picture)
endif()

function(vantrel_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DESCRIPTION;MANIFEST" "" ${ARGN})
  if(NOT ARG_DESCRIPTION OR NOT ARG_MANIFEST)
    message(FATAL_ERROR "vantrel_windows_resources(${target}) needs DESCRIPTION and MANIFEST")
  endif()
  get_filename_component(manifest ${ARG_MANIFEST} ABSOLUTE
                         BASE_DIR ${VANTREL_WINDOWS_RESOURCE_DIR})

  # The values the templates take.
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  set(VANTREL_FILE_NAME ${output_name}.exe)
  set(VANTREL_FILE_DESCRIPTION "${ARG_DESCRIPTION}")
  vantrel_legal_copyright(VANTREL_LEGAL_COPYRIGHT)
  vantrel_version_numbers("," VANTREL_VERSION_COMMAS)
  vantrel_version_numbers("." VANTREL_VERSION_DOTS)

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(VANTREL_RESOURCE_MANIFEST ${dir}/program.manifest)
  set(VANTREL_RESOURCE_ICON ${VANTREL_WINDOWS_ICON})
  configure_file(${manifest} ${VANTREL_RESOURCE_MANIFEST} @ONLY)
  configure_file(${VANTREL_WINDOWS_RESOURCE_DIR}/program.rc.in ${dir}/program.rc @ONLY)
  # The preprocessor's dependencies do not see the files a script names, only those it includes.
  set_source_files_properties(${dir}/program.rc PROPERTIES
    OBJECT_DEPENDS "${VANTREL_RESOURCE_MANIFEST};${VANTREL_RESOURCE_ICON}")
  target_sources(${target} PRIVATE ${dir}/program.rc)
  add_dependencies(${target} vantrel_windows_icon)
endfunction()
