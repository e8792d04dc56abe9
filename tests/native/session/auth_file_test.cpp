// The sign-in file without a Secret Service: plain records, broken files, protection failing.

#include "session/auth_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "session_test_support.h"

namespace velunta::session {
namespace {

using testing_support::read_file;
using testing_support::write_file;

// The plain records that tests expect to load spell out these same values, so a loaded record is
// compared whole.
const AuthData sample{"tok", "ref", {"u-1", "Ana", "ana@example.com"}};

class auth_file_without_keyring : public testing::Test {
 protected:
  testing_support::temp_folder scratch;
  // Built from `scratch`, so it must stay declared after it: members are initialized in
  // declaration order. The folders above the file do not exist yet when a test begins.
  auth_file_location file{scratch.path() / "data" / "com.mirabex.dev" / "auth_data.json",
                          "com.mirabex.dev"};
};

TEST_F(auth_file_without_keyring, first_start_has_no_record_and_nothing_to_remove) {
  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  // A missing file is a success holding an empty optional, not a failure, so callers have two
  // things to check: whether loading worked, and whether there is a record.
  EXPECT_FALSE(loaded.value().has_value());
  EXPECT_TRUE(remove_auth_data_file(file));
  // Neither loading nor removing may create the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(file.path.parent_path()));
}

// Two layouts load to the same record: an object with named fields, and nested arrays that rely on
// position (token, refresh token, then id, name and email). Whitespace around the record is
// accepted.
TEST_F(auth_file_without_keyring, plain_records_are_read_as_they_are) {
  for (
      const char* plain : {
          R"({"token":"tok","refresh_token":"ref","user":{"id":"u-1","name":"Ana","email":"ana@example.com"}})",
          "\n  [\"tok\",\"ref\",[\"u-1\",\"Ana\",\"ana@example.com\"]]\n",
      }) {
    write_file(file.path, plain);
    const auto loaded = load_auth_data(file);
    ASSERT_TRUE(loaded) << loaded.failure().text;
    ASSERT_TRUE(loaded.value().has_value());
    EXPECT_EQ(*loaded.value(), sample);
  }
}

TEST_F(auth_file_without_keyring, unreadable_content_fails_with_the_located_reason_and_stays) {
  struct row {
    std::string content;
    std::string error;
  };
  const row rows[] = {
      {"",
       "Failed to parse auth data: unexpected end of input while reading a value at line 1 column "
       "1"},
      {"not a record", "Failed to parse auth data: expected a value at line 1 column 1"},
      {"{\"token\":\"a\",\n\"token\":\"b\"}",
       "Failed to parse auth data: duplicate field `token` at line 2 column 1"},
      {"{\"token\":\"\xff\"}", "Failed to read auth data: invalid UTF-8 at byte 10"},
      {"VLTSEAL1short", "Failed to unprotect auth data: the protected content is cut short"},
  };
  for (const row& r : rows) {
    write_file(file.path, r.content);
    const auto loaded = load_auth_data(file);
    ASSERT_FALSE(loaded) << r.content;
    EXPECT_EQ(loaded.failure().text, r.error);
    EXPECT_EQ(read_file(file.path), r.content) << "loading must not repair or delete the file";
  }
}

// What stands at the file's name decides before anything is read: a link (even to a good
// record), a FIFO, a device or a file over the limit is a read failure, at once and in bounded
// memory, and is left in place.
TEST_F(auth_file_without_keyring, only_a_regular_file_within_the_limit_is_read) {
  const std::string record = R"(["tok","ref",["u-1","Ana","ana@example.com"]])";
  const auto elsewhere = scratch.path() / "elsewhere.json";
  write_file(elsewhere, record);
  const std::string link_text = "Failed to read auth data: the file is a symbolic link";
  const std::string special_text = "Failed to read auth data: not a regular file";
  const std::string over_text =
      "Failed to read auth data: the file is larger than 65536 bytes, more than a sign-in record "
      "can be";
  struct row {
    const char* what;
    // Called inside the loop rather than while the table is built, because nearly all rows put
    // their object at the same `file.path` and each needs the previous one gone.
    std::function<std::filesystem::path()> make;  // answers the path to load
    std::string error;
  };
  const row rows[] = {
      {"a link to an endless device",
       [&] {
         std::filesystem::create_symlink("/dev/zero", file.path);
         return file.path;
       },
       link_text},
      {"a link to a good record",
       [&] {
         std::filesystem::create_symlink(elsewhere, file.path);
         return file.path;
       },
       link_text},
      {"a link to nothing",
       [&] {
         // If the link were followed, this would look like a missing file and load as no record
         // instead of failing.
         std::filesystem::create_symlink(scratch.path() / "missing", file.path);
         return file.path;
       },
       link_text},
      {"a FIFO no one writes to",
       [&] {
         // A plain blocking open of a FIFO for reading waits for a writer, so a loader that opened
         // it that way would hang here.
         EXPECT_EQ(::mkfifo(file.path.c_str(), 0600), 0);
         return file.path;
       },
       special_text},
      {"a device", [] { return std::filesystem::path("/dev/null"); }, special_text},
      {"a folder",
       [&] {
         std::filesystem::create_directory(file.path);
         return file.path;
       },
       special_text},
      {"a file one byte over the limit",
       [&] {
         // Trailing spaces keep the JSON valid, so size alone decides: record and padding together
         // come to 65537 bytes.
         write_file(file.path, record + std::string(auth_file_size_limit + 1 - record.size(), ' '));
         return file.path;
       },
       over_text},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::create_directories(file.path.parent_path());
    const auth_file_location at{r.make(), file.application};
    const auto loaded = load_auth_data(at);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.failure().text, r.error);
    // symlink_status looks at the link itself. Following it would report the dangling link as
    // absent even though it is still in place.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(at.path)));
    // Clears `file.path`, not `at.path`, which is /dev/null in the device row. remove_all deletes
    // a link without touching its target, so `elsewhere` survives for the check after the loop.
    std::filesystem::remove_all(file.path);
  }
  EXPECT_EQ(read_file(elsewhere), record);

  // A file of exactly the limit is still a record.
  write_file(file.path, record + std::string(auth_file_size_limit - record.size(), ' '));
  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  ASSERT_TRUE(loaded.value().has_value());
  EXPECT_EQ(*loaded.value(), sample);
}

TEST_F(auth_file_without_keyring, remove_takes_away_a_link_or_a_fifo_and_never_a_links_target) {
  const auto elsewhere = scratch.path() / "elsewhere.json";
  write_file(elsewhere, "kept");
  std::filesystem::create_directories(file.path.parent_path());
  for (const bool dangling : {false, true}) {
    // The first pass links to an existing file, the second to a missing one; removal has to work
    // without resolving the target.
    std::filesystem::create_symlink(dangling ? scratch.path() / "missing" : elsewhere, file.path);
    ASSERT_TRUE(remove_auth_data_file(file));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.path)));
  }
  EXPECT_EQ(read_file(elsewhere), "kept");
  ASSERT_EQ(::mkfifo(file.path.c_str(), 0600), 0);
  ASSERT_TRUE(remove_auth_data_file(file));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.path)));
}

TEST_F(auth_file_without_keyring, protection_failing_leaves_no_file_written) {
  const std::string old = R"(["old","ref",["u-1","Ana","ana@example.com"]])";
  write_file(file.path, old);
  const auto saved = save_auth_data(file, sample);
  ASSERT_FALSE(saved);
  // rfind with position 0 can match only at the start, so this is a prefix check. The rest of the
  // text depends on how the keyring fails and is left open.
  EXPECT_EQ(saved.failure().text.rfind("Failed to protect auth data: ", 0), 0u)
      << saved.failure().text;
  EXPECT_EQ(read_file(file.path), old);
  // One entry means that only the old file is there and the failed save left no temporary beside
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.path.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(auth_file_without_keyring, a_protected_file_cannot_be_opened_without_the_keyring) {
  // The leading VLTSEAL1 sends the content to unprotecting instead of JSON parsing, so the failure
  // carries the unprotect prefix.
  write_file(file.path, std::string("VLTSEAL1") + std::string(64, 'x'));
  const auto loaded = load_auth_data(file);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.failure().text.rfind("Failed to unprotect auth data: ", 0), 0u)
      << loaded.failure().text;
}

TEST_F(auth_file_without_keyring, remove_deletes_the_file_and_reports_what_stops_it) {
  write_file(file.path, "{}");
  ASSERT_TRUE(remove_auth_data_file(file));
  EXPECT_FALSE(std::filesystem::exists(file.path));

  // The inner folder keeps it from being empty, so even a call that deletes empty folders could
  // not remove it.
  std::filesystem::create_directories(file.path / "inside");  // a folder in the file's place
  const auto removed = remove_auth_data_file(file);
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.failure().text, "Failed to remove auth data file: Is a directory");
}

// Starts the looping saver on `path`, waits for its first save, lets it run for `run_for`, and
// kills it: often in the middle of a save.
void kill_a_save(const std::filesystem::path& path, std::chrono::microseconds run_for) {
  int told[2];
  ASSERT_EQ(::pipe(told), 0);
  const pid_t saver = ::fork();
  ASSERT_GE(saver, 0);
  // The child leaves only through exec or _exit. Returning from here would carry on the test run
  // in a second process.
  if (saver == 0) {
    ::dup2(told[1], STDOUT_FILENO);
    ::execl(REPLACE_FOREVER, REPLACE_FOREVER, path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(told[1]);
  char first = 0;
  // The parent has already closed its copy of the write end, so a saver that dies early gives end
  // of file and read returns 0 instead of blocking forever.
  const bool started = ::read(told[0], &first, 1) == 1;
  ::close(told[0]);
  std::this_thread::sleep_for(run_for);
  ::kill(saver, SIGKILL);
  ::waitpid(saver, nullptr, 0);
  // Asserted only after the kill and the waitpid, since a failed ASSERT returns at once and would
  // leave the child running or unreaped.
  ASSERT_TRUE(started) << "the saver ended before its first save";
}

// Directory order is unspecified, so a caller expecting more than one name must sort the result.
std::vector<std::string> files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST_F(auth_file_without_keyring, saves_killed_midway_leave_no_session_after_a_save_or_a_clear) {
  std::filesystem::create_directories(file.path.parent_path());
  // A leftover of an earlier version's save, named the way mkstemp names it.
  write_file(file.path.string() + ".a1B2c3", "an earlier session");
  // The fixed seed repeats the same delays of 0 to 3000 microseconds on each run, though where a
  // kill lands in a save still depends on scheduling.
  std::mt19937 pick(20);
  std::uniform_int_distribution<int> micros(0, 3000);
  const auto kill_loop = [&] {
    for (int round = 0; round < 40; ++round) {
      kill_a_save(file.path, std::chrono::microseconds(micros(pick)));
    }
  };

  kill_loop();
  // Without a keyring the save itself fails, but it sweeps first.
  EXPECT_FALSE(save_auth_data(file, sample));
  // The saver's last completed file stays under the real name, while the planted leftover and
  // whatever temporaries the killed saves left are gone.
  EXPECT_EQ(files_in(file.path.parent_path()), std::vector<std::string>{"auth_data.json"});

  kill_loop();
  ASSERT_TRUE(remove_auth_data_file(file));
  EXPECT_EQ(files_in(file.path.parent_path()), std::vector<std::string>{});
}

TEST_F(auth_file_without_keyring, the_sweep_keeps_files_that_are_not_temporaries_of_the_file) {
  std::filesystem::create_directories(file.path.parent_path());
  // A temporary is the file's name, a dot and six letters or digits. Each name here misses that in
  // one way: three characters, seven characters, an X for the dot, another base name, and a dash
  // among the six.
  for (const char* name : {"auth_data.json.bak", "auth_data.json.a1B2c3d", "auth_data.jsonXa1B2c3",
                           "other.json.a1B2c3", "auth_data.json.a1-2c3"}) {
    write_file(file.path.parent_path() / name, "kept");
  }
  write_file(file.path.string() + ".Zz9Yy8", "swept");
  ASSERT_TRUE(remove_auth_data_file(file));
  auto left = files_in(file.path.parent_path());
  // Sorted by byte value, which puts '-' before 'B' and '.' before 'X', as in the expected list.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"auth_data.json.a1-2c3", "auth_data.json.a1B2c3d",
                                            "auth_data.json.bak", "auth_data.jsonXa1B2c3",
                                            "other.json.a1B2c3"}));
}

}  // namespace
}  // namespace velunta::session
