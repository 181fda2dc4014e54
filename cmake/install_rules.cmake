# What `cmake --install` and the packages put where: both tools, the README,
# the licence and the licence of the XML library that Kelppack links in, the
# schemas of the documents, and on Linux the manual pages.
#
# On Linux the usual tree: the tools in bin/, the documents in
# share/doc/kelp/, the schemas in share/kelp/, the manual pages in
# share/man/man1/. On Windows one folder, as in the zip: unpacked, the .exe
# files sit beside their README and licences, which stand in for the manual
# pages there, and the schemas are in its folder schemas\.
include(GNUInstallDirs)
if(WIN32)
  set(KELP_INSTALL_BINDIR .)
  set(KELP_INSTALL_DOCDIR .)
  set(KELP_INSTALL_SCHEMADIR schemas)
else()
  set(KELP_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(KELP_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KELP_PACKAGE_NAME})
  set(KELP_INSTALL_SCHEMADIR ${CMAKE_INSTALL_DATAROOTDIR}/${KELP_PACKAGE_NAME})
endif()

install(TARGETS Kelpdump Kelppack RUNTIME DESTINATION ${KELP_INSTALL_BINDIR})
install(FILES README.md LICENSE DESTINATION ${KELP_INSTALL_DOCDIR})

# The XML library's notice comes from the library's own sources, never from
# this repository: the LICENSE.md that the Windows build keeps beside the
# library it built from Debian's source package, or on Debian the copyright
# file of the installed package.
find_file(KELP_PUGIXML_NOTICE
  NAMES LICENSE.md copyright
  HINTS ${pugixml_DIR} ${pugixml_DIR}/../../.. /usr/share/doc/libpugixml-dev /usr/share/doc/libpugixml1v5
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "Licence notice of the XML library, installed as LICENSE-pugixml")
if(KELP_PUGIXML_NOTICE)
  install(FILES ${KELP_PUGIXML_NOTICE} DESTINATION ${KELP_INSTALL_DOCDIR} RENAME LICENSE-pugixml)
else()
  message(WARNING "No licence notice of pugixml found (set KELP_PUGIXML_NOTICE); installs and packages will lack LICENSE-pugixml")
endif()

# The manual pages go in gzipped, as Debian's packages carry them and as
# man reads them anywhere: compressed at the highest level and without the
# source's name and time (gzip -n), so that two builds of the same page give
# the same bytes.
if(NOT WIN32)
  find_program(KELP_GZIP gzip REQUIRED)
  set(kelp_manual_pages)
  foreach(page Kelpdump.1 Kelppack.1)
    set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}
      COMMAND ${KELP_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/man/${page}
      DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
    list(APPEND kelp_manual_pages ${compressed})
  endforeach()
  add_custom_target(kelp_manual_pages ALL DEPENDS ${kelp_manual_pages})
  install(FILES ${kelp_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The schemas of the five layouts' documents, as the built Kelpdump prints
# them (-schema), so that they are made from the same tables as the tools.
# A cross-built Kelpdump runs under the toolchain's emulator (wine); without
# one there is nothing to run it with, and the install has no schemas.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(WARNING "No emulator to run the cross-built Kelpdump with; installs and packages will lack the schemas")
else()
  set(kelp_schemas)
  foreach(layout FIFA2003 FIFA2004 FIFA2005 CL0405 FIFA06)
    set(schema ${CMAKE_BINARY_DIR}/schemas/${layout}.xsd)
    add_custom_command(OUTPUT ${schema}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/schemas
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:Kelpdump> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
        -DLAYOUT=${layout} -DOUTPUT=${schema} -P ${PROJECT_SOURCE_DIR}/cmake/write_schema.cmake
      DEPENDS Kelpdump ${PROJECT_SOURCE_DIR}/cmake/write_schema.cmake
      COMMENT "Writing the schema of the ${layout} documents"
      VERBATIM)
    list(APPEND kelp_schemas ${schema})
  endforeach()
  add_custom_target(kelp_schemas ALL DEPENDS ${kelp_schemas})
  install(FILES ${kelp_schemas} DESTINATION ${KELP_INSTALL_SCHEMADIR})
endif()
