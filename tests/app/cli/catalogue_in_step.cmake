# cmake -DXGETTEXT=… -DMSGMERGE=… -DMSGFMT=… -DOPTIONS=… -DSOURCE_DIR=… -DPO_DIR=… -DLANGUAGES=…
#       -DWORK_DIR=… -P catalogue_in_step.cmake
#
# vantrel-harvest's catalogues in step with its sources: xgettext gathers the messages, msgmerge
# brings each po file into step with them and changes nothing (no message added, none gone, the
# creation date of the template aside), and every message is translated: none fuzzy, none
# untranslated, none obsolete. Otherwise run the target update_harvest_catalogue and translate
# what it marks.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB sources "${SOURCE_DIR}/*.cpp")
set(template "${WORK_DIR}/vantrel-harvest.pot")
execute_process(COMMAND "${XGETTEXT}" ${OPTIONS} -o "${template}" ${sources}
                RESULT_VARIABLE status ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed (${status}):\n${out}")
endif()

# The file's lines without the template's creation date, which every xgettext run renews.
function(lines_of file out)
  file(STRINGS "${file}" lines)
  list(FILTER lines EXCLUDE REGEX "^\"POT-Creation-Date: ")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

foreach(language ${LANGUAGES})
  set(po "${PO_DIR}/${language}.po")
  set(merged "${WORK_DIR}/${language}.po")
  execute_process(COMMAND "${MSGMERGE}" --quiet --no-location -o "${merged}" "${po}" "${template}"
                  RESULT_VARIABLE status ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msgmerge failed on ${language}.po (${status}):\n${out}")
  endif()
  lines_of("${po}" committed)
  lines_of("${merged}" wanted)
  if(NOT committed STREQUAL wanted)
    execute_process(COMMAND diff -u "${po}" "${merged}" OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "${language}.po is not in step with the sources; msgmerge would make it:\n"
                        "${difference}")
  endif()
  execute_process(COMMAND "${MSGFMT}" --check --statistics -o /dev/null "${po}"
                  RESULT_VARIABLE status ERROR_VARIABLE statistics)
  if(NOT status EQUAL 0 OR NOT statistics MATCHES "^[0-9]+ translated messages?\\.\n$")
    message(FATAL_ERROR "${language}.po: ${statistics}")
  endif()
  file(READ "${po}" content)
  if(content MATCHES "\n#~")
    message(FATAL_ERROR "${language}.po holds obsolete messages")
  endif()
  message(STATUS "${language}.po: in step with the sources, ${statistics}")
endforeach()
