#include "updater/self_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fw {
namespace {

std::string system_error_text() { return std::strerror(errno); }

// Closes the descriptor and, unless released, removes the temporary file.
class temporary_file {
 public:
  explicit temporary_file(std::string path_template) : path_(std::move(path_template)) {
    std::vector<char> buffer(path_.begin(), path_.end());
    buffer.push_back('\0');
    // Close-on-exec: a process started meanwhile must not hold it open for writing.
    fd_ = mkostemp(buffer.data(), O_CLOEXEC);
    path_ = buffer.data();
  }
  temporary_file(const temporary_file&) = delete;
  temporary_file& operator=(const temporary_file&) = delete;
  ~temporary_file() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

fw::status replace_executable(const std::string& target, std::span<const std::uint8_t> package) {
  const std::filesystem::path target_path(target);
  const auto folder =
      target_path.has_parent_path() ? target_path.parent_path() : std::filesystem::path(".");
  // Same folder, so the rename stays on one file system and is atomic.
  temporary_file staged(
      (folder / ("." + target_path.filename().string() + ".update-XXXXXX")).string());
  if (staged.fd() < 0) {
    return fw::error{"could not create the new executable in " + folder.string() + ": " +
                     system_error_text()};
  }
  if (!write_all(staged.fd(), package) || ::fsync(staged.fd()) != 0 ||
      ::fchmod(staged.fd(), 0755) != 0) {
    return fw::error{"could not write the new executable: " + system_error_text()};
  }
  if (!staged.close())
    return fw::error{"could not write the new executable: " + system_error_text()};
  if (::rename(staged.path().c_str(), target.c_str()) != 0) {
    return fw::error{"could not replace " + target + ": " + system_error_text()};
  }
  staged.keep();
  // Make the rename itself durable.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace fw
