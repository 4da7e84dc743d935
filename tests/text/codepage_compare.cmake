# cmake -DPROGRAM=... [-DEMULATOR=a|b] -DOUTPUT=... -DREFERENCE=... -P codepage_compare.cmake
# Runs the codepage_dump PROGRAM (through the "|"-separated EMULATOR command when given) to write
# OUTPUT, then compares OUTPUT with the REFERENCE dump line by line and fails showing the first
# differences ("-" the reference's line, "+" the program's) and their count.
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
execute_process(COMMAND diff ${REFERENCE} ${OUTPUT} OUTPUT_QUIET RESULT_VARIABLE status)
if(status EQUAL 0)
  message(STATUS "${OUTPUT} matches ${REFERENCE}")
  return()
endif()
execute_process(COMMAND diff -U0 ${REFERENCE} ${OUTPUT} COMMAND head -n 60)
execute_process(COMMAND diff ${REFERENCE} ${OUTPUT} COMMAND grep -c "^<" OUTPUT_VARIABLE count
                OUTPUT_STRIP_TRAILING_WHITESPACE)
message(FATAL_ERROR "${count} lines of ${REFERENCE} differ in ${OUTPUT} (the first above)")
