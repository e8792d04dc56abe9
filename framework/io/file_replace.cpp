/*
 * Writes new content beside the target and renames it over the target, trying an unnamed file
 * first and a mkostemp file where the folder cannot hold unnamed ones. Both routes go through
 * fill, so content and mode are flushed before the target's name changes hands. Each failure is
 * returned with the stage it happened in, and the folder is flushed only after a successful
 * rename. The sweep for leftovers relies on the same prefix and suffix rules that the temporaries
 * are named by.
 */
#include "framework/io/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "framework/io/descriptor.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using stage = replace_failure::stage;

constexpr std::size_t suffix_length = 6;  // as mkstemp's "XXXXXX"
constexpr std::string_view suffix_letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

replace_failure failed(stage at, int code) {
  return {at, std::error_code(code, std::generic_category()).message()};
}

std::string prefix_of(const fs::path& path, const replace_options& options) {
  return options.temporary_prefix.empty() ? path.filename().string() + "."
                                          : options.temporary_prefix;
}

// A bare name such as "a.json" has an empty parent path, which open() would refuse, so "." stands
// in for it.
fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::optional<replace_failure> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return failed(stage::write, errno);
    }
    // write() may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
    // remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

std::optional<replace_failure> fill(int fd, std::string_view bytes, mode_t mode) {
  if (auto failure = write_all(fd, bytes)) return failure;
  // The mode is set before fsync so that it is flushed with the content. Without the flush, a
  // crash after the rename could leave the target's name on missing data.
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return failed(stage::write, errno);
  return std::nullopt;
}

std::string temporary_name(const fs::path& folder, const std::string& prefix) {
  // One generator per thread, so concurrent replacements need no lock.
  static thread_local std::mt19937 pick{std::random_device{}()};
  // Both bounds are inclusive: 62 letters give indexes 0 to 61.
  std::uniform_int_distribution<std::size_t> letter(0, suffix_letters.size() - 1);
  std::string name = (folder / prefix).string();
  for (std::size_t i = 0; i < suffix_length; ++i) name += suffix_letters[letter(pick)];
  return name;
}

// With the prefix "a.json.", "a.json.Xy12Zq" matches (7 + 6 characters), while "a.json.bak" is too
// short and the target "a.json" itself never matches.
bool is_temporary(std::string_view candidate, std::string_view prefix) {
  return candidate.size() == prefix.size() + suffix_length && candidate.starts_with(prefix) &&
         candidate.substr(prefix.size()).find_first_not_of(suffix_letters) ==
             std::string_view::npos;
}

// Returns nothing because the new file is already in place by then; a folder that cannot be opened
// or flushed does not turn the replacement into a failure.
void flush_folder(const fs::path& folder) {
  descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() >= 0) ::fsync(opened.get());
}

// Gives the unnamed file a fresh name and renames that over `path`. Another process's sweep may
// take the name in between; the content is still held open, so it is linked again.
std::optional<replace_failure> link_into_place(int fd, const fs::path& path,
                                               const std::string& prefix) {
  // This /proc entry is a symbolic link to the open file, hence AT_SYMLINK_FOLLOW below; without
  // it linkat would try to link the entry itself.
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0;; ++attempt) {
    const std::string temporary = temporary_name(folder_of(path), prefix);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      // linkat never overwrites, so a name already in use just leads to another random one.
      if (errno == EEXIST) continue;
      return failed(stage::place, errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) == 0) return std::nullopt;
    // Saved first, since unlink may change errno.
    const int failure = errno;
    ::unlink(temporary.c_str());
    // ENOENT is retried on attempts 0, 1 and 2 and reported from attempt 3 on; any other rename
    // error is reported at once.
    if (failure != ENOENT || attempt >= 3) return failed(stage::place, failure);
  }
}

std::optional<replace_failure> replace_through_named_temporary(const fs::path& path,
                                                               std::string_view bytes, mode_t mode,
                                                               const std::string& prefix) {
  std::string temporary = (folder_of(path) / prefix).string() + "XXXXXX";
  // mkostemp replaces the X's in place, so from here on `temporary` holds the real name.
  descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return failed(stage::create, errno);
  // Takes a failure that is already built, so errno has been read before unlink can change it.
  auto discard = [&](replace_failure failure) {
    ::unlink(temporary.c_str());
    return failure;
  };
  if (auto failure = fill(file.get(), bytes, mode)) return discard(*failure);
  // Closed by hand rather than by the destructor, so that an error reported at close still stops
  // the rename.
  if (file.close() != 0) return discard(failed(stage::write, errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) return discard(failed(stage::place, errno));
  return std::nullopt;
}

}  // namespace

std::optional<replace_failure> replace_file(const fs::path& path, std::string_view bytes,
                                            const replace_options& options) {
  const fs::path folder = folder_of(path);
  const std::string prefix = prefix_of(path, options);
  // Close-on-exec: a program started meanwhile must not hold the new file open for writing.
  descriptor file(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  std::optional<replace_failure> failure;
  if (file.get() < 0) {
    // These three codes are taken to mean that unnamed files are unavailable here, and lead to the
    // named route. Any other code, such as EACCES, ends the call.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return failed(stage::create, errno);
    }
    failure = replace_through_named_temporary(path, bytes, options.mode, prefix);
  } else {
    failure = fill(file.get(), bytes, options.mode);
    if (!failure) failure = link_into_place(file.get(), path, prefix);
  }
  if (!failure) flush_folder(folder);
  return failure;
}

void remove_stale_temporaries(const fs::path& path) {
  const std::string prefix = prefix_of(path, {});
  std::error_code failure;
  // A folder that cannot be read sets `failure` and ends the loop quietly.
  for (fs::directory_iterator entry(folder_of(path), failure), end; !failure && entry != end;
       entry.increment(failure)) {
    if (is_temporary(entry->path().filename().string(), prefix)) ::unlink(entry->path().c_str());
  }
}

}  // namespace fw
