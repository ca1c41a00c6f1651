# Runs TOOL css with ARGS (a ;-list), or TOOL css --attribute ATTRIBUTE, and compares its
# standard output with the file EXPECTED, byte for byte.
if(DEFINED ATTRIBUTE)
  execute_process(COMMAND ${TOOL} css --attribute "${ATTRIBUTE}" OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${TOOL} css ${ARGS} OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vellorin-tool css exited with ${rc}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs.\n--- expected:\n${expected}--- actual:\n${actual}")
endif()
