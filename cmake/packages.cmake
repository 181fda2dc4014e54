# `cpack` in a build folder makes the package of its platform into
# packages/: a .zip of the one-folder install for Windows, a .deb of the
# Linux tools otherwise.
set(CPACK_PACKAGE_NAME ${KELP_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${KELP_VENDOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
Kelpdump decompiles binary scene files (.cs) into editable XML scene
documents; Kelppack compiles such documents back into the binary files,
byte for byte, in the layouts FIFA2003, FIFA2004, FIFA2005, CL0405 and
FIFA06.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${KELP_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELP_VENDOR})
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The run-time dependencies are read off the tools' own imports.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

include(CPack)
