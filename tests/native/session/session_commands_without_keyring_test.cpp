// The session commands when the file cannot be protected, and many commands at once.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "session_test_support.h"

namespace velunta::session {
namespace {

using nlohmann::json;
using testing_support::session_app;
using testing_support::store_args;
using testing_support::stored_record;

// A save that cannot be protected is not an error for the page: the command succeeds, and its
// value tells that the session was not kept.
TEST(session_commands_without_keyring, a_failed_save_warns_and_the_cache_still_serves) {
  session_app app;
  testing::internal::CaptureStderr();
  const auto stored = app.call("store_auth_data", store_args());
  const std::string warned = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(stored.ok) << stored.error;
  // The page hears that the session is kept for this run only, and why.
  EXPECT_EQ(stored.value, json({{"notKept", "keyring"}}));
  // Only the start of the warning is fixed, because the rest is the reason given by the protection
  // step. The checks below hold it to a single line that ends in a newline.
  EXPECT_EQ(
      warned.rfind("Warning: Failed to save auth data to file: Failed to protect auth data: ", 0),
      0u)
      << warned;
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1);
  EXPECT_EQ(warned.back(), '\n');
  // The record must not be written unprotected instead, so the read that follows can be served
  // only by the cache.
  EXPECT_FALSE(std::filesystem::exists(app.file()));

  const auto read = app.call("get_auth_data");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.value, stored_record());
}

TEST(session_commands_without_keyring, a_removal_failure_warns_and_clear_still_answers) {
  session_app app;
  // A folder with something in it stands at the file's path, so the removal fails, and the warning
  // ends with the system's text for EISDIR.
  std::filesystem::create_directories(app.file() / "in-the-way");
  testing::internal::CaptureStderr();
  const auto cleared = app.call("clear_auth_data");
  const std::string warned = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(cleared.ok) << cleared.error;
  EXPECT_EQ(warned,
            "Warning: Failed to clear auth data file: Failed to remove auth data file: Is a "
            "directory\n");
  // The tests of this process share the data folder, so the obstacle has to go before another one
  // uses the path.
  std::filesystem::remove_all(app.file());
}

TEST(session_commands_without_keyring, a_sign_in_file_that_is_not_a_file_starts_signed_out) {
  session_app app;
  // Nothing has been saved yet, so the folder that should hold the link may not exist.
  std::filesystem::create_directories(app.file().parent_path());
  // Reading /dev/zero never reaches an end, so a load that followed the link would not finish by
  // itself.
  std::filesystem::create_symlink("/dev/zero", app.file());
  // Each command gets its own capture, which shows that each of them warns once and then answers
  // as if signed out.
  for (const char* command : {"is_authenticated", "get_auth_data"}) {
    testing::internal::CaptureStderr();
    const auto answered = app.call(command);
    const std::string warned = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(answered.ok) << answered.error;
    EXPECT_EQ(answered.value, command == std::string("is_authenticated") ? json(false) : json());
    EXPECT_EQ(warned,
              "Warning: Failed to load auth data from file: Failed to read auth data: the file is "
              "a symbolic link\n");
  }
  // Signing out takes the link away; /dev/zero stays what it is.
  const auto cleared = app.call("clear_auth_data");
  ASSERT_TRUE(cleared.ok) << cleared.error;
  // symlink_status looks at the link itself and not at its target, so this tells whether the link
  // is gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(app.file())));
}

TEST(session_commands_without_keyring, hundreds_of_commands_at_once_stay_consistent) {
  session_app app;
  // The fixed seed gives the same sequence of commands on every run; only their timing differs.
  std::mt19937 pick(7);
  struct sent {
    std::string name;
    std::future<fw::page_reply> reply;
  };
  std::vector<sent> calls;
  std::set<std::string> tokens = {"tok"};
  for (int i = 0; i < 400; ++i) {
    const std::string token = "t" + std::to_string(i);
    switch (pick() % 4) {
      case 0:
        // Each token is noted as its command is sent, and replies are examined only after all the
        // sending, so a token from a command that finished early is already known.
        tokens.insert(token);
        calls.push_back({"store_auth_data", app.call_async("store_auth_data", store_args(token))});
        break;
      case 1:
        calls.push_back({"get_auth_data", app.call_async("get_auth_data")});
        break;
      case 2:
        calls.push_back({"clear_auth_data", app.call_async("clear_auth_data")});
        break;
      default:
        tokens.insert(token);
        calls.push_back(
            {"update_access_token", app.call_async("update_access_token", {{"token", token}})});
    }
  }
  for (sent& each : calls) {
    // The time limit makes a reply that never comes fail here, where get() alone would wait for
    // good.
    ASSERT_EQ(each.reply.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const fw::page_reply reply = each.reply.get();
    // An update may meet an empty cache, before any store or after a sign-out. That is the one
    // failure allowed; stores succeed even though their saves cannot be kept.
    if (each.name == "update_access_token" && !reply.ok) {
      EXPECT_EQ(reply.error, "No auth data found");
      continue;
    }
    ASSERT_TRUE(reply.ok) << each.name << ": " << reply.error;
    // Null is a valid answer when no session is present at that moment. Otherwise the token picks
    // the expected record, and the comparison then covers the remaining fields.
    if (each.name == "get_auth_data" && !reply.value.is_null()) {
      // Never a partial record: always one that some command put there whole.
      const std::string token = reply.value.at("token");
      EXPECT_TRUE(tokens.contains(token)) << token;
      EXPECT_EQ(reply.value, stored_record(token));
    }
  }
  // One more command after the rush shows that the state can still be locked and read.
  const auto last = app.call("get_auth_data");
  ASSERT_TRUE(last.ok) << last.error;
}

// A token replacement that meets a sign-out either lands before it or finds no session: either
// way the session stays signed out, never brought back by the replacement.
TEST(session_commands_without_keyring, a_token_update_never_undoes_a_sign_out) {
  session_app app;
  for (int round = 0; round < 300; ++round) {
    // Each round signs in again, because the round before ended signed out.
    ASSERT_TRUE(app.call("store_auth_data", store_args()).ok);
    auto updating = app.call_async("update_access_token", {{"token", "new"}});
    // Both calls are under way before either reply is awaited, so they can take the lock in either
    // order.
    auto clearing = app.call_async("clear_auth_data");
    const fw::page_reply updated = updating.get();
    ASSERT_TRUE(clearing.get().ok);
    if (!updated.ok) {
      EXPECT_EQ(updated.error, "No auth data found");
    }
    const auto read = app.call("get_auth_data");
    ASSERT_TRUE(read.ok) << read.error;
    // The read is sent after both replies are in, so neither command can still change the answer.
    // ASSERT stops at the first round that fails and names it.
    ASSERT_EQ(read.value, nullptr) << "round " << round;
  }
}

}  // namespace
}  // namespace velunta::session
