# Windows programs carry their product name and version in a version
# resource, and their application manifest (common/application.manifest.in),
# compiled by the resource compiler of the toolchain (windres for mingw-w64)
# from common/version.rc.in. Elsewhere this does nothing.
if(WIN32)
  enable_language(RC)
endif()

# kelp_version_resource(<program target> <one-line description>)
function(kelp_version_resource program description)
  if(NOT WIN32)
    return()
  endif()
  set(KELP_RC_PROGRAM ${program})
  set(KELP_RC_DESCRIPTION "${description}")
  # Four numbers for the binary fields: major, minor, patch, tweak.
  set(KELP_RC_VERSION ${PROJECT_VERSION_MAJOR})
  foreach(part MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      string(APPEND KELP_RC_VERSION ",0")
    else()
      string(APPEND KELP_RC_VERSION ",${PROJECT_VERSION_${part}}")
    endif()
  endforeach()
  string(REPLACE "," "." KELP_RC_DOTTED_VERSION "${KELP_RC_VERSION}")
  set(KELP_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${program}.exe.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/common/application.manifest.in ${KELP_RC_MANIFEST} @ONLY)
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${program}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/common/version.rc.in ${resource} @ONLY)
  target_sources(${program} PRIVATE ${resource})
  # The resource compiler does not tell that the resource reads the manifest.
  set_source_files_properties(${resource} PROPERTIES OBJECT_DEPENDS ${KELP_RC_MANIFEST})
endfunction()
