#pragma once
// The sign-in file "auth_data.json" in the application's data folder: the session record,
// protected at rest for this user. None of these touches AuthState; each blocks on the disk.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/framework.h"
#include "framework/result.h"
#include "session/auth_records.h"

namespace velunta::session {

inline constexpr const char* auth_file_name = "auth_data.json";
// How a save that could not protect the record (no keyring to hold the key) begins its failure.
inline constexpr std::string_view protect_failed_text = "Failed to protect auth data: ";

// The file's place and the application identifier that names its protection key.
struct auth_file_location {
  std::filesystem::path path;
  std::string application;
};

auth_file_location auth_data_path(const fw::app_handle& app);

// Writes the record protected, whole or not at all (replace_file), so a crash or a concurrent
// load never meets a half-written file; what an earlier save cut short left is swept away first.
// The folder is created 0700 when missing, the file is 0600.
fw::status save_auth_data(const auth_file_location& file, const AuthData& data);
// No file: an empty optional. A plain JSON record is read as it is.
fw::result<std::optional<AuthData>> load_auth_data(const auth_file_location& file);
// Removes the file and any temporaries an interrupted save left. Success when there is nothing
// to remove.
fw::status remove_auth_data_file(const auth_file_location& file);

}  // namespace velunta::session
