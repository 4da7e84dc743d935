# cmake -DLUPDATE=… -DTS_FILE=… -DSOURCE_DIR=… -DOPTIONS=… -DWORK_DIR=… -P translations_in_step.cmake
#
# The window's translation in step with its sources: lupdate, run over the sources into a copy of
# TS_FILE, changes nothing (no text added, none gone, no context moved), and the file holds no
# unfinished, vanished or obsolete entry. Otherwise run the target update_translations and
# translate what it marks.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${name}")
file(COPY_FILE "${TS_FILE}" "${copy}")
file(GLOB sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
execute_process(COMMAND "${LUPDATE}" ${OPTIONS} ${sources} -ts "${copy}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${out}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${TS_FILE}" "${copy}"
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  execute_process(COMMAND diff -u "${TS_FILE}" "${copy}" OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "${name} is not in step with the sources; lupdate would make it:\n"
                      "${difference}")
endif()
file(READ "${TS_FILE}" content)
foreach(mark unfinished vanished obsolete)
  string(FIND "${content}" "type=\"${mark}\"" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} holds an entry marked ${mark}")
  endif()
endforeach()
message(STATUS "${name}: in step with the sources, every entry translated")
