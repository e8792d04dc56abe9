# Writes the build-time settings into one generated header for the native side and one JSON
# file that the web build reads (web/vite.config.ts), so both sides see the same values.
string(REGEX MATCH "^https?://[^/]+" VELUNTA_BACKEND_ORIGIN "${VELUNTA_BACKEND_URL}")
if(NOT VELUNTA_BACKEND_ORIGIN)
  message(FATAL_ERROR "VELUNTA_BACKEND_URL must be an http(s) URL: ${VELUNTA_BACKEND_URL}")
endif()
if(VELUNTA_BACKEND_ORIGIN MATCHES "^http://"
   AND NOT VELUNTA_BACKEND_ORIGIN MATCHES "^http://(localhost|127\\.[0-9.]+|\\[::1\\])(:[0-9]+)?$")
  message(FATAL_ERROR "A backend base URL that is not on this machine must be https: ${VELUNTA_BACKEND_URL}")
endif()

# An empty updater key stands for the project's release key, kept in the repository as the
# minisign public-key file; the setting carries the Base64 of that whole file.
if(VELUNTA_UPDATER_PUBKEY STREQUAL "")
  set(_release_key "${CMAKE_SOURCE_DIR}/config/release-key.pub")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_release_key}")
  execute_process(COMMAND base64 -w0 "${_release_key}" OUTPUT_VARIABLE VELUNTA_UPDATER_PUBKEY
                  COMMAND_ERROR_IS_FATAL ANY)
endif()

if(VELUNTA_DEV_BUILD)
  set(VELUNTA_DEV_BUILD_VALUE true)
else()
  set(VELUNTA_DEV_BUILD_VALUE false)
endif()
set(VELUNTA_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/cmake/settings.h.in" "${VELUNTA_GENERATED_DIR}/velunta/settings.h" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/cmake/settings.json.in" "${VELUNTA_GENERATED_DIR}/settings.json" @ONLY)

add_library(velunta_settings INTERFACE)
target_include_directories(velunta_settings INTERFACE "${VELUNTA_GENERATED_DIR}")
