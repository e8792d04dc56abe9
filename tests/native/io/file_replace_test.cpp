// Replacing a file whole or not at all.

#include "framework/io/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Owns a fresh temporary folder and removes it with its contents. Copying is deleted because two
// owners would remove the same folder.
class scratch_folder {
 public:
  scratch_folder() {
    // mkdtemp writes the unique ending over the six X's in place, so it needs a writable string.
    std::string pattern = fs::temp_directory_path() / "velunta-io-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;
  ~scratch_folder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as empty.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& content) {
  // The temporary stream is closed at the end of this statement, so the content can be read back
  // right after.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Names starting with a dot are included, so a leftover temporary file would show up.
std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct stat status_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// Sets the process's umask for as long as it lives.
class umask_set {
 public:
  // umask returns the mask it replaces, which is kept for the destructor to restore.
  explicit umask_set(mode_t mask) : old_(::umask(mask)) {}
  umask_set(const umask_set&) = delete;
  umask_set& operator=(const umask_set&) = delete;
  ~umask_set() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(FileReplace, ANewFileWithTheExactModeTakesTheOldOnesPlaceAndNothingElseStays) {
  scratch_folder folder;
  const fs::path target = folder.path() / "program";
  for (const mode_t mode : {mode_t{0600}, mode_t{0755}}) {
    SCOPED_TRACE(mode);
    write_file(target, "old content");
    // An open descriptor stays with the old file even after another file takes its name.
    const int old_file = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old_file, 0);
    {
      // Under 077 a plain create would turn 0755 into 0700.
      const umask_set narrow(077);  // the mode asked for is not narrowed
      const auto failure = fw::replace_file(target, "new content", {mode, ".program.update-"});
      ASSERT_FALSE(failure) << failure->text;
    }
    EXPECT_EQ(read_file(target), "new content");
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    EXPECT_EQ(status_of(target).st_mode & 07777, mode);
    // The old file is intact for whoever still has it open: a new file was renamed into place.
    char old_bytes[32] = {};
    const ssize_t got = ::pread(old_file, old_bytes, sizeof old_bytes, 0);
    ::close(old_file);
    // pread gives -1 on failure, which must not become a huge length.
    EXPECT_EQ(std::string(old_bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "old content");
    EXPECT_EQ(listing(folder.path()), std::set<std::string>{"program"});
  }
}

TEST(FileReplace, AFailureNamesItsStageAndLeavesTheFolderAsItWas) {
  scratch_folder folder;
  const fs::path in_place = folder.path() / "a-folder";
  fs::create_directories(in_place / "inside");
  // The parent folder does not exist, so the failure comes before there is a file to write.
  const auto missing = fw::replace_file(folder.path() / "missing" / "file", "x");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->at, fw::replace_failure::stage::create);
  EXPECT_EQ(missing->text, "No such file or directory");

  // A file cannot be renamed over a folder, so this gets as far as the place stage. The listing
  // then shows that no temporary file stayed behind.
  const auto over_a_folder = fw::replace_file(in_place, "x");
  ASSERT_TRUE(over_a_folder);
  EXPECT_EQ(over_a_folder->at, fw::replace_failure::stage::place);
  EXPECT_EQ(over_a_folder->text, "Is a directory");
  EXPECT_EQ(listing(folder.path()), std::set<std::string>{"a-folder"});
}

TEST(FileReplace, AWriteThatFailsLeavesTheOldFile) {
  scratch_folder folder;
  const fs::path target = folder.path() / "file";
  write_file(target, "old");
  // A file size limit makes the write fail the way a full disk would.
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Writing past the limit raises SIGXFSZ, which would end the process by default. When it is
  // ignored, the write fails with an error instead.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // 16 bytes is less than the 64 written below. Only the soft limit is lowered, so it can be
  // raised again afterwards.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto failure = fw::replace_file(target, std::string(64, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, old_handler);

  // Checked only after the limit and the handler are restored. Both hold for the whole process,
  // and a failed ASSERT would return early and leave them changed.
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->at, fw::replace_failure::stage::write);
  EXPECT_EQ(failure->text, "File too large");
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(listing(folder.path()), std::set<std::string>{"file"});
}

}  // namespace
