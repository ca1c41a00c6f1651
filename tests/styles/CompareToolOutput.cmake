# Runs TOOL css INPUT and compares its standard output with the file EXPECTED, byte for byte.
execute_process(COMMAND ${TOOL} css ${INPUT} OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vellorin-tool css exited with ${rc}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs.\n--- expected:\n${expected}--- actual:\n${actual}")
endif()
