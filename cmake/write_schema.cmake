# Writes the schema of one layout's documents as Kelpdump prints it:
#   cmake -DPROGRAM=<Kelpdump> [-DEMULATOR=<runner;arguments>] -DLAYOUT=<layout>
#         -DOUTPUT=<file> -P write_schema.cmake
# EMULATOR runs a cross-built Kelpdump (wine, for the Windows build). The
# file appears whole or not at all.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -schema ${LAYOUT}
  OUTPUT_FILE ${OUTPUT}.part
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "${PROGRAM} -schema ${LAYOUT} failed (${status}): ${errors}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
