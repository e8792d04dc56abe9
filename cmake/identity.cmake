# Who the application is, kept here and nowhere else: the version is the project's, the name and
# the identifier are set below. config/identity.h is written from them, the package takes them,
# and the web build's package.json must carry the same version (npm keeps its own copy there).
set(VELUNTA_PRODUCT_NAME "Velunta")
set(VELUNTA_IDENTIFIER "com.mirabex.dev")

foreach(_npm_file IN ITEMS package.json package-lock.json)
  set(_path "${CMAKE_SOURCE_DIR}/web/${_npm_file}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_path}")
  file(READ "${_path}" _npm_text)
  string(JSON _npm_version GET "${_npm_text}" version)
  if(NOT _npm_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "web/${_npm_file} has version ${_npm_version}, the project "
                        "${PROJECT_VERSION} (CMakeLists.txt): make them the same, e.g. with "
                        "`npm version ${PROJECT_VERSION} --no-git-tag-version` in web/")
  endif()
endforeach()

configure_file("${CMAKE_SOURCE_DIR}/config/identity.h.in"
               "${CMAKE_BINARY_DIR}/generated/config/identity.h" @ONLY)
