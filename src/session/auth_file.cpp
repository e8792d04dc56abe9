#include "auth_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "data_protection.h"
#include "framework/io/descriptor.h"
#include "framework/io/file_replace.h"
#include "text/utf8.h"

namespace velunta::session {
namespace {

namespace fs = std::filesystem;

std::string os_error_text(int code) {
  return std::error_code(code, std::generic_category()).message();
}

fw::status create_folder(const fs::path& folder) {
  std::error_code failure;
  if (fs::is_directory(folder, failure)) return {};
  if (folder.has_parent_path()) {
    fs::create_directories(folder.parent_path(), failure);
    if (failure) return fw::error{"Failed to create directory: " + failure.message()};
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return fw::error{"Failed to create directory: " + os_error_text(errno)};
  }
  return {};
}

std::string size_limit_text() {
  return "the file is larger than " + std::to_string(auth_file_size_limit) +
         " bytes, more than a sign-in record can be";
}

// Reads the sign-in file only when it is a regular file of at most the size limit. It is opened
// without following a link and without waiting (a FIFO or a device in its place would block the
// read or never end it), and what is checked is the opened file itself, not the name.
fw::result<std::string> read_whole(const fs::path& path) {
  fw::descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ELOOP) return fw::error{"the file is a symbolic link"};
    return fw::error{os_error_text(errno)};
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return fw::error{os_error_text(errno)};
  if (!S_ISREG(info.st_mode)) return fw::error{"not a regular file"};
  if (static_cast<std::uintmax_t>(info.st_size) > auth_file_size_limit) {
    return fw::error{size_limit_text()};
  }
  std::string content;
  char chunk[8192];
  while (true) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fw::error{os_error_text(errno)};
    }
    if (got == 0) return content;
    content.append(chunk, static_cast<std::size_t>(got));
    // The file may have grown since it was measured.
    if (content.size() > auth_file_size_limit) return fw::error{size_limit_text()};
  }
}

// Whether anything is at `path`, a link or a special file included (its status as it is, not
// the status of what a link points to).
bool has_status(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

auth_file_location auth_data_path(const fw::app_handle& app) {
  return {fs::path(fw::framework_app_data_dir(app)) / auth_file_name,
          fw::framework_app_context(app).identifier};
}

fw::status save_auth_data(const auth_file_location& file, const AuthData& data) {
  if (fw::status folder = create_folder(file.path.parent_path()); !folder) return folder;
  fw::remove_stale_temporaries(file.path);
  std::string buffer;
  buffer.reserve(128);
  write_auth_data_json(data, buffer);
  auto sealed = protect_for_user(file.application, buffer);
  if (!sealed) return fw::error{std::string(protect_failed_text) + sealed.failure().text};
  // What would not be read back is not written.
  if (sealed.value().size() > auth_file_size_limit) {
    return fw::error{"Failed to write auth data: the record is larger than " +
                     std::to_string(auth_file_size_limit) + " bytes"};
  }
  if (const auto failure = fw::replace_file(file.path, sealed.value())) {
    return fw::error{"Failed to write auth data: " + failure->text};
  }
  return {};
}

fw::result<std::optional<AuthData>> load_auth_data(const auth_file_location& file) {
  if (!has_status(file.path)) return std::optional<AuthData>{};
  auto content = read_whole(file.path);
  if (!content) return fw::error{"Failed to read auth data: " + content.failure().text};
  std::string text = std::move(content).value();
  if (is_protected(text)) {
    auto opened = unprotect_for_user(file.application, text);
    if (!opened) return fw::error{"Failed to unprotect auth data: " + opened.failure().text};
    text = std::move(opened).value();
  }
  if (const std::size_t valid = text::utf8_valid_prefix(text); valid != text.size()) {
    return fw::error{"Failed to read auth data: invalid UTF-8 at byte " + std::to_string(valid)};
  }
  auto record = parse_auth_data(text);
  if (!record) return fw::error{"Failed to parse auth data: " + record.failure().text};
  return std::optional<AuthData>{std::move(record).value()};
}

fw::status remove_auth_data_file(const auth_file_location& file) {
  // What a save cut short left holds a whole session too.
  fw::remove_stale_temporaries(file.path);
  if (!has_status(file.path)) return {};
  if (::unlink(file.path.c_str()) != 0) {
    return fw::error{"Failed to remove auth data file: " + os_error_text(errno)};
  }
  return {};
}

}  // namespace velunta::session
