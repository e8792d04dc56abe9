// The session commands on the headless application, with a private keyring.

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "session_test_support.h"

namespace velunta::session {
namespace {

using nlohmann::json;
using testing_support::session_app;
using testing_support::store_args;
using testing_support::stored_record;
using testing_support::write_file;

// GoogleTest builds a new fixture for each test, so the cache starts empty, but the tests of one
// process share a data folder. A session file left by one test would otherwise be loaded by the
// next.
class session_commands : public testing::Test {
 protected:
  // The application already exists when this runs, because its member initialiser comes first, and
  // file() needs it to find the path.
  void SetUp() override {
    // With an error code, a removal that fails does not throw; a missing file is the usual case
    // and is no error at all.
    std::error_code ignored;
    std::filesystem::remove(app_->file(), ignored);
  }
  // A new process for the same user: an empty cache over the same file.
  void restart() {
    // The old application is destroyed before the new one is built. Assigning alone would start
    // the second while the first still ran.
    app_.reset();
    app_ = std::make_unique<session_app>();
  }
  session_app& app() { return *app_; }

  fw::page_reply call(const std::string& name, json args = json::object()) {
    return app_->call(name, std::move(args));
  }

  std::unique_ptr<session_app> app_ = std::make_unique<session_app>();
};

// GoogleTest's ASSERT macros need a function returning void, and here they leave only this helper:
// the test that called it goes on with its next line. Passing nullptr expects JSON null.
void expect_value(const fw::page_reply& reply, const json& value) {
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_EQ(reply.value, value);
}

void expect_error(const fw::page_reply& reply, const std::string& text) {
  ASSERT_FALSE(reply.ok) << reply.value;
  EXPECT_EQ(reply.error, text);
}

// A missing file is the normal state before the first sign-in, so neither reading nor clearing may
// warn about it.
TEST_F(session_commands, first_start_has_no_session_and_warns_nothing) {
  testing::internal::CaptureStderr();
  expect_value(call("get_auth_data"), nullptr);
  expect_value(call("is_authenticated"), false);
  expect_value(call("clear_auth_data"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(session_commands, a_stored_session_survives_a_restart) {
  testing::internal::CaptureStderr();
  expect_value(call("store_auth_data", store_args()), nullptr);
  // The arguments name the field refreshToken while the record answers with refresh_token, which
  // is why two helpers build them.
  expect_value(call("get_auth_data"), stored_record());
  restart();
  // Asked first after the restart, is_authenticated has to find the session in the file itself,
  // without an earlier get_auth_data having filled the cache.
  expect_value(call("is_authenticated"), true);
  expect_value(call("get_auth_data"), stored_record());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(session_commands, a_user_given_as_an_array_stores_the_same_record) {
  json args = store_args();
  args["user"] = json::array({"u-1", "Ana", "ana@example.com"});
  expect_value(call("store_auth_data", args), nullptr);
  // The restart empties the cache, so the next answer shows what form reached the file.
  restart();
  expect_value(call("get_auth_data"), stored_record());
}

TEST_F(session_commands, a_bad_argument_changes_neither_cache_nor_file) {
  expect_value(call("store_auth_data", store_args("first")), nullptr);
  // The raw bytes are kept, so the later comparison does not depend on the file being readable as
  // a record.
  const std::string file_before = testing_support::read_file(app().file());
  struct row {
    json args;
    std::string error;
  };
  // Each bad call spoils one argument of a good one. The token is "second" wherever it is not
  // itself the bad argument, so a change let through would show against "first".
  json no_refresh = store_args("second");
  no_refresh.erase("refreshToken");
  json short_user = store_args("second");
  short_user["user"] = json::array({"u-1", "Ana"});
  json long_user = store_args("second");
  long_user["user"] = json::array({"u-1", "Ana", "e", "x"});
  json text_user = store_args("second");
  text_user["user"] = "u-1";
  json numeric_token = store_args("second");
  numeric_token["token"] = 5;
  const row rows[] = {
      {no_refresh, "missing argument `refreshToken` for command `store_auth_data`"},
      {short_user,
       "invalid argument `user` for command `store_auth_data`: invalid length 2, expected struct "
       "UserData with 3 elements"},
      {long_user,
       "invalid argument `user` for command `store_auth_data`: invalid length 4, expected fewer "
       "elements in array"},
      {text_user,
       "invalid argument `user` for command `store_auth_data`: invalid type: string \"u-1\", "
       "expected struct UserData"},
      {numeric_token,
       "invalid argument `token` for command `store_auth_data`: invalid type: integer `5`, "
       "expected a string"},
  };
  // The calls run one after another on the same application, and the two checks that follow cover
  // them all together.
  for (const row& r : rows) expect_error(call("store_auth_data", r.args), r.error);
  expect_value(call("get_auth_data"), stored_record("first"));
  EXPECT_EQ(testing_support::read_file(app().file()), file_before);
}

TEST_F(session_commands, a_corrupt_file_warns_on_every_read_and_stays) {
  // The text is written without protection and still reaches the parser, as the expected warning
  // shows: the b after the brace is at column 2.
  write_file(app().file(), "{broken");
  testing::internal::CaptureStderr();
  expect_value(call("get_auth_data"), nullptr);
  expect_value(call("is_authenticated"), false);
  const std::string warned = testing::internal::GetCapturedStderr();
  const std::string line =
      "Warning: Failed to load auth data from file: Failed to parse auth data: expected a member "
      "name at line 1 column 2\n";
  // A failed load leaves nothing in the cache, so the second command reads the file again and
  // repeats the warning.
  EXPECT_EQ(warned, line + line);
  EXPECT_EQ(testing_support::read_file(app().file()), "{broken");
}

TEST_F(session_commands, clear_empties_the_cache_and_removes_the_file) {
  expect_value(call("store_auth_data", store_args()), nullptr);
  // Without this check, a store that wrote no file would make the later absence prove nothing.
  ASSERT_TRUE(std::filesystem::exists(app().file()));
  expect_value(call("clear_auth_data"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(app().file()));
  expect_value(call("get_auth_data"), nullptr);
  expect_value(call("is_authenticated"), false);
}

TEST_F(session_commands, update_never_fills_an_empty_cache_from_the_file) {
  expect_value(call("store_auth_data", store_args()), nullptr);
  restart();
  // This must come first after the restart: get_auth_data would fill the cache from the file, and
  // the update would then find a session to change.
  expect_error(call("update_access_token", {{"token", "new"}}), "No auth data found");
  expect_value(call("get_auth_data"), stored_record());
}

TEST_F(session_commands, update_replaces_only_the_access_token_in_cache_and_file) {
  expect_value(call("store_auth_data", store_args()), nullptr);
  expect_value(call("update_access_token", {{"token", "new"}}), nullptr);
  // Only the token differs from the stored record; the refresh token and the user are compared
  // too, here from the cache and after the restart from the file.
  expect_value(call("get_auth_data"), stored_record("new"));
  restart();
  expect_value(call("get_auth_data"), stored_record("new"));
  expect_error(call("update_access_token", json::object()),
               "missing argument `token` for command `update_access_token`");
}

TEST_F(session_commands, a_broken_lock_fails_each_command_without_touching_the_file) {
  // The session is stored while the lock still works, so that there is a file whose survival can
  // be checked.
  expect_value(call("store_auth_data", store_args()), nullptr);
  testing_support::break_lock(app().state());
  const std::string lock_failed = "Failed to lock auth state";
  expect_error(call("store_auth_data", store_args("other")), lock_failed);
  expect_error(call("update_access_token", {{"token", "other"}}), lock_failed);
  expect_error(call("clear_auth_data"), lock_failed);
  EXPECT_TRUE(std::filesystem::exists(app().file()));
  // Reading treats the cache as empty, loads the file, then fails to cache what it loaded.
  expect_error(call("get_auth_data"), lock_failed);
  expect_error(call("is_authenticated"), lock_failed);
  // The new application has a new state with a working lock. Finding the token "tok" and not
  // "other" shows that the refused commands left the file's content alone.
  restart();
  expect_value(call("get_auth_data"), stored_record());
}

// With no file there is nothing to load and so nothing to put in the cache, and the broken lock is
// never reported.
TEST_F(session_commands, a_broken_lock_with_no_file_reads_as_no_session) {
  testing_support::break_lock(app().state());
  expect_value(call("get_auth_data"), nullptr);
  expect_value(call("is_authenticated"), false);
}

TEST_F(session_commands, concurrent_commands_leave_the_file_as_the_cache) {
  // Stores, renewals and sign-outs finishing together must not leave an older session in the
  // file than in the cache: it would come back at the next start.
  for (int round = 0; round < 5; ++round) {
    // Rounds 0, 2 and 4 send 20 stores and 20 updates, so they end with a session in place; rounds
    // 1 and 3 add 20 sign-outs.
    std::vector<std::future<fw::page_reply>> replies;
    for (int i = 0; i < 60; ++i) {
      const std::string token = "r" + std::to_string(round) + "-" + std::to_string(i);
      if (i % 3 == 0) replies.push_back(app().call_async("store_auth_data", store_args(token)));
      if (i % 3 == 1)
        replies.push_back(app().call_async("update_access_token", {{"token", token}}));
      if (i % 3 == 2 && round % 2 == 1) replies.push_back(app().call_async("clear_auth_data"));
    }
    // Only the arrival of each reply is checked, since an update that runs before the first store
    // may rightly fail. All must have arrived before cache and file are compared.
    for (auto& reply : replies)
      ASSERT_EQ(reply.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Taken before the restart drops the cache; the same question afterwards can be answered only
    // from the file.
    const auto cached = call("get_auth_data");
    ASSERT_TRUE(cached.ok) << cached.error;
    restart();
    expect_value(call("get_auth_data"), cached.value);
  }
}

}  // namespace
}  // namespace velunta::session
