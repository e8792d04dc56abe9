// The sign-in file without a Secret Service: plain records, broken files, protection failing.

#include "session/auth_file.h"

#include <gtest/gtest.h>

#include "session_test_support.h"

namespace velunta::session {
namespace {

using testing_support::read_file;
using testing_support::write_file;

const AuthData sample{"tok", "ref", {"u-1", "Ana", "ana@example.com"}};

class auth_file_without_keyring : public testing::Test {
 protected:
  testing_support::temp_folder scratch;
  auth_file_location file{scratch.path() / "data" / "com.mirabex.dev" / "auth_data.json",
                          "com.mirabex.dev"};
};

TEST_F(auth_file_without_keyring, first_start_has_no_record_and_nothing_to_remove) {
  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  EXPECT_FALSE(loaded.value().has_value());
  EXPECT_TRUE(remove_auth_data_file(file));
  EXPECT_FALSE(std::filesystem::exists(file.path.parent_path()));
}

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

TEST_F(auth_file_without_keyring, protection_failing_leaves_no_file_written) {
  const std::string old = R"(["old","ref",["u-1","Ana","ana@example.com"]])";
  write_file(file.path, old);
  const auto saved = save_auth_data(file, sample);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.failure().text.rfind("Failed to protect auth data: ", 0), 0u)
      << saved.failure().text;
  EXPECT_EQ(read_file(file.path), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.path.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(auth_file_without_keyring, a_protected_file_cannot_be_opened_without_the_keyring) {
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

  std::filesystem::create_directories(file.path / "inside");  // a folder in the file's place
  const auto removed = remove_auth_data_file(file);
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.failure().text, "Failed to remove auth data file: Is a directory");
}

}  // namespace
}  // namespace velunta::session
