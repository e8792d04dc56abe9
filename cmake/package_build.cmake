# A package build (VELUNTA_PACKAGE=ON) makes the program that the Debian package carries:
# - it talks to the backend it names: the stand-in's default address is refused, since the
#   package does not carry the stand-in;
# - it has no update feed of its own (the package manager brings updates, and the program's
#   folder belongs to it), whatever the release host says;
# - it is compiled and linked with the hardening flags that dpkg-buildflags gives a Debian
#   package (stack protector, _FORTIFY_SOURCE, PIE, full RELRO and BIND_NOW).
if(NOT VELUNTA_PACKAGE)
  return()
endif()

if(VELUNTA_BACKEND_URL STREQUAL "http://localhost:3000")
  message(FATAL_ERROR
    "A package build names its backend: configure it with -DVELUNTA_BACKEND_URL=<the backend's "
    "https base URL>. The default, http://localhost:3000, is the local stand-in, which the "
    "package does not carry; a package for a stand-in of your own gives that stand-in's address "
    "(its own port, for example http://localhost:3001).")
endif()

if(NOT VELUNTA_RELEASE_HOST STREQUAL "")
  message(STATUS "Package build: no update feed (release host ${VELUNTA_RELEASE_HOST} left out)")
endif()
set(VELUNTA_RELEASE_HOST "")

find_program(VELUNTA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(_flags IN ITEMS CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "${VELUNTA_DPKG_BUILDFLAGS}" --get ${_flags}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    OUTPUT_VARIABLE _dpkg_${_flags} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_C_FLAGS " ${_dpkg_CPPFLAGS} ${_dpkg_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${_dpkg_CPPFLAGS} ${_dpkg_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_dpkg_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${_dpkg_LDFLAGS}")
