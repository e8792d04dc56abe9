/*
 * Replaces a file by writing and flushing the new bytes under no name, or under a temporary one
 * where unnamed files are unsupported, and then renaming them over the target. The data is flushed
 * before the rename and the folder after it, so the name never leads to unflushed content. Both
 * ways build temporary names as the target plus a dot and six letters or digits, which is how the
 * sweep recognises leftovers. The sweep takes no lock and can also remove the temporary of a save
 * still running.
 */
#include "session/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "session/descriptor.h"

namespace velunta::session {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t suffix_length = 6;  // as mkstemp's "XXXXXX"
constexpr std::string_view suffix_letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

fw::error os_error(int code) {
  return fw::error{std::error_code(code, std::generic_category()).message()};
}

fw::status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    // A write may be partial: if 4 of 10 bytes were taken, the next round offers the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

fw::status write_and_flush(int fd, std::string_view bytes) {
  if (fw::status written = write_all(fd, bytes); !written) return written;
  if (::fsync(fd) != 0) return os_error(errno);
  return {};
}

std::string temporary_name(const fs::path& path) {
  static thread_local std::mt19937 pick{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, suffix_letters.size() - 1);
  std::string name = path.string() + ".";
  for (std::size_t i = 0; i < suffix_length; ++i) name += suffix_letters[letter(pick)];
  return name;
}

bool is_temporary_of(std::string_view candidate, std::string_view name) {
  // For "auth_data.json" (14 characters) a candidate must have 21, so "auth_data.json.bak" is
  // kept. This check also makes the index below valid.
  if (candidate.size() != name.size() + 1 + suffix_length) return false;
  if (candidate.substr(0, name.size()) != name || candidate[name.size()] != '.') return false;
  return candidate.substr(name.size() + 1).find_first_not_of(suffix_letters) ==
         std::string_view::npos;
}

void flush_folder(const fs::path& folder) {
  // A rename is only durable once its folder is flushed too.
  descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() >= 0) ::fsync(opened.get());
}

// Gives the unnamed file a fresh name and renames that over `path`. Another process's sweep may
// take the name in between; the content is still held open, so it is linked again.
fw::status link_into_place(int fd, const fs::path& path) {
  // The /proc entry is a symbolic link to the open file, hence AT_SYMLINK_FOLLOW below.
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0;; ++attempt) {
    const std::string temporary = temporary_name(path);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      // linkat never overwrites, so a taken name just means drawing another.
      if (errno == EEXIST) continue;
      return os_error(errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) == 0) return {};
    // Saved first, because unlink may change errno.
    const int failure = errno;
    ::unlink(temporary.c_str());
    // ENOENT means the temporary name vanished; attempts 0 to 2 may retry, attempt 3 gives up.
    if (failure != ENOENT || attempt >= 3) return os_error(failure);
  }
}

fw::status replace_through_named_temporary(const fs::path& path, std::string_view bytes) {
  std::string temporary = path.string() + ".XXXXXX";
  // Fills in the X's in place, so the string then holds the real name.
  descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));  // created 0600
  if (file.get() < 0) return os_error(errno);
  auto discard = [&](fw::error failure) {
    ::unlink(temporary.c_str());
    return failure;
  };
  if (fw::status written = write_and_flush(file.get(), bytes); !written) {
    return discard(written.failure());
  }
  // Closed before the rename, so that a late write error still leaves the old file in place.
  if (file.close() != 0) return discard(os_error(errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) return discard(os_error(errno));
  return {};
}

}  // namespace

fw::status replace_file(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.parent_path();
  descriptor file(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  fw::status replaced;
  if (file.get() < 0) {
    // These codes mean unnamed files are not supported here; others, such as a missing folder, are
    // real failures.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return os_error(errno);
    replaced = replace_through_named_temporary(path, bytes);
  } else if (replaced = write_and_flush(file.get(), bytes); replaced) {
    replaced = link_into_place(file.get(), path);
  }
  if (replaced) flush_folder(folder);
  return replaced;
}

void remove_stale_temporaries(const fs::path& path) {
  const std::string name = path.filename().string();
  std::error_code failure;
  // A folder that is missing or unreadable ends the loop quietly.
  for (fs::directory_iterator entry(path.parent_path(), failure), end; !failure && entry != end;
       entry.increment(failure)) {
    if (is_temporary_of(entry->path().filename().string(), name)) {
      ::unlink(entry->path().c_str());
    }
  }
}

}  // namespace velunta::session
