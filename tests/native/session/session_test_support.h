#pragma once
// Shared pieces of the session tests: temporary folders, a headless application with the
// session commands routed, and calls made the way a page makes them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/headless.h"
#include "session/auth_file.h"
#include "session/auth_state.h"

namespace velunta::session::testing_support {

inline constexpr const char* identifier = "com.mirabex.dev";

// A fresh folder, removed with everything in it when it goes.
class temp_folder {
 public:
  temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velunta-session-XXXXXX");
    path_ = ::mkdtemp(pattern.data());
  }
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  ~temp_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A headless application with the session commands and an empty AuthState, as start-up
// builds it. A second one over the same data folder is a restarted process.
class session_app {
 public:
  session_app();
  fw::page_reply call(const std::string& name, nlohmann::json args = nlohmann::json::object());
  std::future<fw::page_reply> call_async(const std::string& name,
                                         nlohmann::json args = nlohmann::json::object());
  AuthState& state() { return *state_; }
  const fw::app_handle& app() const { return headless_->app(); }
  std::filesystem::path file() const { return auth_data_path(app()).path; }

 private:
  std::shared_ptr<AuthState> state_;
  std::unique_ptr<fw::headless_app> headless_;
};

// Marks the state broken the way a failing holder would.
inline void break_lock(AuthState& state) {
  try {
    auto held = state.lock();
    throw std::runtime_error("holder failed");
  } catch (const std::runtime_error&) {
  }
}

inline nlohmann::json store_args(const std::string& token = "tok") {
  return {{"token", token},
          {"refreshToken", "ref"},
          {"user", {{"id", "u-1"}, {"name", "Ana"}, {"email", "ana@example.com"}}}};
}

inline nlohmann::json stored_record(const std::string& token = "tok") {
  return {{"token", token},
          {"refresh_token", "ref"},
          {"user", {{"id", "u-1"}, {"name", "Ana"}, {"email", "ana@example.com"}}}};
}

}  // namespace velunta::session::testing_support
