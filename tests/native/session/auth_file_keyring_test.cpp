// The sign-in file protected through a real Secret Service (a private keyring per test).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "session/auth_file.h"
#include "session_test_support.h"

namespace velunta::session {
namespace {

using testing_support::read_file;
using testing_support::write_file;

const AuthData sample{"tok-secret", "ref-secret", {"u-1", "Ana Ñ", "ana@example.com"}};

class auth_file_with_keyring : public testing::Test {
 protected:
  testing_support::temp_folder scratch;
  auth_file_location file{scratch.path() / "data" / "com.mirabex.dev" / "auth_data.json",
                          "com.mirabex.dev"};

  mode_t mode_of(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
  }
};

TEST_F(auth_file_with_keyring, first_save_creates_a_private_folder_and_a_sealed_file) {
  ASSERT_TRUE(save_auth_data(file, sample));
  EXPECT_EQ(mode_of(file.path.parent_path()), 0700u);
  EXPECT_EQ(mode_of(file.path), 0600u);
  const std::string content = read_file(file.path);
  EXPECT_EQ(content.find("tok-secret"), std::string::npos);
  EXPECT_EQ(content.find("ref-secret"), std::string::npos);

  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  ASSERT_TRUE(loaded.value().has_value());
  EXPECT_EQ(*loaded.value(), sample);
}

TEST_F(auth_file_with_keyring, a_plain_record_is_rewritten_protected_at_the_next_save) {
  write_file(
      file.path,
      R"({"token":"old","refresh_token":"ref-secret","user":{"id":"u-1","name":"Ana Ñ","email":"ana@example.com"},"extra":1})");
  auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  AuthData record = *loaded.value();
  record.token = "tok-secret";
  ASSERT_TRUE(save_auth_data(file, record));
  EXPECT_EQ(read_file(file.path).find("ref-secret"), std::string::npos);
  loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  EXPECT_EQ(*loaded.value(), sample);
}

TEST_F(auth_file_with_keyring, a_save_over_a_longer_file_leaves_nothing_of_it) {
  write_file(file.path, "[\"" + std::string(10000, 'x') + "\",\"r\",[\"i\",\"n\",\"e\"]]");
  ASSERT_TRUE(save_auth_data(file, sample));
  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  EXPECT_EQ(*loaded.value(), sample);
  EXPECT_LT(read_file(file.path).size(), 200u);
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.path.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(auth_file_with_keyring, a_tampered_file_fails_to_open) {
  ASSERT_TRUE(save_auth_data(file, sample));
  std::string content = read_file(file.path);
  content[content.size() - 1] ^= 0x01;
  write_file(file.path, content);
  const auto loaded = load_auth_data(file);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.failure().text,
            "Failed to unprotect auth data: the protected content does not open with this "
            "user's key");
}

TEST_F(auth_file_with_keyring, one_key_serves_every_save) {
  ASSERT_TRUE(save_auth_data(file, sample));
  const std::string first = read_file(file.path);
  ASSERT_TRUE(save_auth_data(file, sample));
  EXPECT_NE(read_file(file.path), first) << "each save seals with a fresh nonce";
  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  EXPECT_EQ(*loaded.value(), sample);
}

}  // namespace
}  // namespace velunta::session
