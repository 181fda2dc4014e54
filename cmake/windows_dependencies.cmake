# The libraries of the Windows build that Debian does not ship for the
# target: the XML library is built from Debian's source package into the
# build folder (once; later configures find it there).
execute_process(
  COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/windows-pugixml.sh ${CMAKE_BINARY_DIR}/pugixml ${CMAKE_TOOLCHAIN_FILE}
  RESULT_VARIABLE kelp_pugixml_result)
if(NOT kelp_pugixml_result EQUAL 0)
  message(FATAL_ERROR "The XML library for Windows could not be built (scripts/windows-pugixml.sh)")
endif()
set(pugixml_DIR ${CMAKE_BINARY_DIR}/pugixml/install/lib/cmake/pugixml CACHE PATH "" FORCE)
