#pragma once
// The sign-in file "auth_data.json" in the application's data folder: the session record,
// protected at rest for this user. None of these touches AuthState; each blocks on the disk.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app_handle.h"
#include "framework/result.h"
#include "session/auth_records.h"

namespace velunta::session {

inline constexpr const char* auth_file_name = "auth_data.json";
// How a save that could not protect the record (no keyring to hold the key) begins its failure.
inline constexpr std::string_view protect_failed_text = "Failed to protect auth data: ";

// The most the sign-in file may hold. A record is two tokens and a user's id, name and e-mail:
// a token is at most a few KB (it must fit the request header a server accepts, see
// token_refresh.h), and sealing adds 48 bytes, so a real record is a few KB at most. 64 KiB
// leaves ample room, yet a link to an endless device or a huge file is refused before it is read.
inline constexpr std::size_t auth_file_size_limit = 64 * 1024;

// The file's place and the application identifier that names its protection key.
struct auth_file_location {
  std::filesystem::path path;
  std::string application;
};

auth_file_location auth_data_path(const fw::app_handle& app);

// Writes the record protected, whole or not at all (fw::replace_file), so a crash or a concurrent
// load never meets a half-written file; what an earlier save cut short left is swept away first.
// The folder is created 0700 when missing, the file is 0600.
fw::status save_auth_data(const auth_file_location& file, const AuthData& data);
// No file: an empty optional. A plain JSON record is read as it is. Anything but a regular file
// (a link, a FIFO, a device, a folder) or a file over the size limit fails as a read failure.
fw::result<std::optional<AuthData>> load_auth_data(const auth_file_location& file);
// Removes the file and any temporaries an interrupted save left; whatever is at the file's name
// goes (a link itself, never what it points to). Success when there is nothing to remove.
fw::status remove_auth_data_file(const auth_file_location& file);

}  // namespace velunta::session
