# cmake -DPROGRAM=... [-DEMULATOR=a|b] -DOUTPUT=... -DREFERENCE=... -P codepage_compare.cmake
# Runs the codepage_dump PROGRAM (through the "|"-separated EMULATOR command when given) to write
# OUTPUT, then compares OUTPUT with the REFERENCE dump line by line and fails showing the first
# differences ("-" the reference's line, "+" the program's).
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "codepage_dump is missing at ${PROGRAM}: build it first (the Linux one with "
                      "`cmake --preset test && cmake --build --preset test --target codepage_dump`, "
                      "or name another with -DVANTREL_LINUX_CODEPAGE_DUMP=...).")
endif()
if(NOT EXISTS "${REFERENCE}")
  message(FATAL_ERROR "the reference dump ${REFERENCE} is missing (text_codepage_system_dump makes it)")
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE "${OUTPUT}")
execute_process(COMMAND ${emulator} ${PROGRAM} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} failed (${status}) to write ${OUTPUT}")
endif()
execute_process(COMMAND diff -U0 ${REFERENCE} ${OUTPUT} OUTPUT_VARIABLE differences
                RESULT_VARIABLE status)
if(status EQUAL 0)
  message(STATUS "${OUTPUT} matches ${REFERENCE}")
  return()
endif()
string(REGEX MATCHALL "\n-[de][^\n]*" removed "\n${differences}")
list(LENGTH removed count)
string(SUBSTRING "${differences}" 0 6000 shown)
message(FATAL_ERROR "${count} reference lines differ (diff ${REFERENCE} ${OUTPUT}):\n${shown}")
