// The access-token refresh against a backend started by the test.

#include "session/token_refresh.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "session_test_support.h"

namespace velunta::session {
namespace {

using nlohmann::json;
using testing_support::session_app;
using testing_support::store_args;
using testing_support::stored_record;

// A stand-in for the backend's "/user/refresh" that records what it was sent.
class refresh_backend {
 public:
  using answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit refresh_backend(answer reply) {
    server_.Post("/user/refresh",
                 [this, reply](const httplib::Request& in, httplib::Response& out) {
                   {
                     std::lock_guard lock(mutex_);
                     ++requests_;
                     body_ = in.body;
                     content_type_ = in.get_header_value("Content-Type");
                     authorization_ = in.has_header("Authorization");
                   }
                   reply(in, out);
                 });
    port_ = server_.bind_to_any_port("127.0.0.1");
    loop_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs is lost and the loop would then accept for ever.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~refresh_backend() {
    server_.stop();
    loop_.join();
  }

  refresh_request_settings settings(
      std::chrono::milliseconds total = std::chrono::seconds(10)) const {
    return {"http://127.0.0.1:" + std::to_string(port_), std::chrono::seconds(5), total};
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::string body() {
    std::lock_guard lock(mutex_);
    return body_;
  }
  std::string content_type() {
    std::lock_guard lock(mutex_);
    return content_type_;
  }
  bool had_authorization() {
    std::lock_guard lock(mutex_);
    return authorization_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread loop_;
  std::mutex mutex_;
  int requests_ = 0;
  std::string body_, content_type_;
  bool authorization_ = false;
};

refresh_backend::answer answering(int status, std::string body) {
  return [status, body](const httplib::Request&, httplib::Response& out) {
    out.status = status;
    out.set_content(body, "application/json");
  };
}

// A local port that nothing listens on.
int unused_port() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(probe);
  return ntohs(address.sin_port);
}

class token_refresh : public testing::Test {
 protected:
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove(app.file(), ignored);
  }
  void sign_in() {
    const auto stored = app.call("store_auth_data", store_args());
    ASSERT_TRUE(stored.ok) << stored.error;
  }
  json session() {
    const auto read = app.call("get_auth_data");
    EXPECT_TRUE(read.ok) << read.error;
    return read.value;
  }
  session_app app;
};

TEST_F(token_refresh, without_a_cached_session_no_request_is_sent) {
  refresh_backend backend(answering(200, R"({"access_token":"new"})"));
  const auto renewed = refresh_access_token(app.app(), backend.settings());
  ASSERT_FALSE(renewed);
  EXPECT_EQ(renewed.failure().text, "No auth data found");
  EXPECT_EQ(backend.requests(), 0);

  const auto command = app.call("refresh_access_token");
  EXPECT_FALSE(command.ok);
  EXPECT_EQ(command.error, "No auth data found");
}

TEST_F(token_refresh, any_success_status_with_an_access_token_renews_cache_and_file) {
  sign_in();
  for (int status : {200, 202, 299}) {
    refresh_backend backend(
        answering(status, R"({"access_token":"new-)" + std::to_string(status) +
                              R"(","refresh_token":"rotated","expires_in":900})"));
    const auto renewed = refresh_access_token(app.app(), backend.settings());
    ASSERT_TRUE(renewed) << renewed.failure().text;
    EXPECT_EQ(renewed.value(), "new-" + std::to_string(status));
    EXPECT_EQ(backend.body(), R"({"refresh_token":"ref"})");
    EXPECT_EQ(backend.content_type(), "application/json");
    EXPECT_FALSE(backend.had_authorization());
    // Only the access token changes; the backend's other members are not taken.
    EXPECT_EQ(session(), stored_record("new-" + std::to_string(status)));
  }
  session_app restarted;
  const auto read = restarted.call("get_auth_data");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.value, stored_record("new-299"));
}

TEST_F(token_refresh, a_refused_or_unreadable_answer_changes_nothing) {
  sign_in();
  const std::string file_before = testing_support::read_file(app.file());
  struct row {
    int status;
    std::string body;
    std::string error;
  };
  const row rows[] = {
      {401, R"({"access_token":"x"})", "Refresh token failed with status: 401 Unauthorized"},
      {500, "", "Refresh token failed with status: 500 Internal Server Error"},
      {599, "", "Refresh token failed with status: 599 <unknown status code>"},
      {302, "", "Refresh token failed with status: 302 Found"},
      {201, "",
       "Failed to parse refresh response: unexpected end of input while reading a value at line 1 "
       "column 1"},
      {200, "null",
       "Failed to parse refresh response: invalid type: null, expected struct RefreshResponse at "
       "line 1 column 1"},
      {200, R"({"access_token":"a","access_token":"b"})",
       "Failed to parse refresh response: duplicate field `access_token` at line 1 column 21"},
      {200, R"({"token":"a"})",
       "Failed to parse refresh response: missing field `access_token` at line 1 column 13"},
      {200, R"({"access_token":"a"} {})",
       "Failed to parse refresh response: trailing characters at line 1 column 22"},
      {200, R"({"access_token":")" + std::string(access_token_limit + 1, 'a') + R"("})",
       "Failed to parse refresh response: the access token is longer than 8192 bytes"},
      {200, R"({"access_token":"a","padding":")" + std::string(refresh_answer_limit, ' ') + R"("})",
       "Failed to parse refresh response: the answer is larger than 65536 bytes"},
      // A refusal's body is never read, however long it says it is.
      {401, std::string(refresh_answer_limit * 4, ' '),
       "Refresh token failed with status: 401 Unauthorized"},
  };
  for (const row& r : rows) {
    refresh_backend backend(answering(r.status, r.body));
    const auto renewed = refresh_access_token(app.app(), backend.settings());
    ASSERT_FALSE(renewed) << r.status << " " << r.body;
    EXPECT_EQ(renewed.failure().text, r.error);
    EXPECT_EQ(session(), stored_record());
  }
  EXPECT_EQ(testing_support::read_file(app.file()), file_before);
}

TEST_F(token_refresh, a_token_at_the_limit_is_taken) {
  sign_in();
  const std::string longest(access_token_limit, 't');
  refresh_backend backend(answering(200, R"({"access_token":")" + longest + R"("})"));
  const auto renewed = refresh_access_token(app.app(), backend.settings());
  ASSERT_TRUE(renewed) << renewed.failure().text;
  EXPECT_EQ(renewed.value(), longest);
  EXPECT_EQ(session(), stored_record(longest));
}

// An answer that states no length and never ends is cut off at the limit, not collected.
TEST_F(token_refresh, an_endless_answer_without_a_length_is_cut_off_at_the_limit) {
  sign_in();
  std::atomic<std::size_t> sent = 0;
  refresh_backend backend([&](const httplib::Request&, httplib::Response& out) {
    out.status = 200;
    out.set_chunked_content_provider("application/json", [&](std::size_t, httplib::DataSink& sink) {
      static const std::string chunk = R"({"access_token":")" + std::string(16 * 1024, 'a');
      sent += chunk.size();
      return sink.write(chunk.data(), chunk.size());
    });
  });
  const auto renewed = refresh_access_token(app.app(), backend.settings());
  ASSERT_FALSE(renewed);
  EXPECT_EQ(renewed.failure().text,
            "Failed to parse refresh response: the answer is larger than 65536 bytes");
  EXPECT_LT(sent.load(), std::size_t{16} << 20);
  EXPECT_EQ(session(), stored_record());
}

TEST_F(token_refresh, an_unreachable_backend_answers_the_client_error) {
  sign_in();
  const int free_port = unused_port();
  const refresh_request_settings settings{"http://127.0.0.1:" + std::to_string(free_port),
                                          std::chrono::seconds(5), std::chrono::seconds(10)};
  const auto renewed = refresh_access_token(app.app(), settings);
  ASSERT_FALSE(renewed);
  EXPECT_EQ(renewed.failure().text.rfind("Failed to refresh token: ", 0), 0u);
  EXPECT_NE(renewed.failure().text.find(std::to_string(free_port)), std::string::npos)
      << renewed.failure().text;
  EXPECT_EQ(session(), stored_record());
}

// Holds the backend's answer until the test lets it go.
struct gate {
  std::promise<void> arrived;
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
};

TEST_F(token_refresh, a_backend_that_never_answers_times_out) {
  sign_in();
  gate held;
  refresh_backend backend([&](const httplib::Request&, httplib::Response& out) {
    held.opened.wait();
    out.status = 200;
  });
  const auto started = std::chrono::steady_clock::now();
  const auto renewed =
      refresh_access_token(app.app(), backend.settings(std::chrono::milliseconds(300)));
  const auto took = std::chrono::steady_clock::now() - started;
  held.open.set_value();
  ASSERT_FALSE(renewed);
  EXPECT_EQ(renewed.failure().text.rfind("Failed to refresh token: ", 0), 0u)
      << renewed.failure().text;
  EXPECT_NE(renewed.failure().text.find("timed out"), std::string::npos) << renewed.failure().text;
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(session(), stored_record());
}

TEST_F(token_refresh, a_clear_during_the_request_wins) {
  sign_in();
  gate held;
  refresh_backend backend([&](const httplib::Request&, httplib::Response& out) {
    held.arrived.set_value();
    held.opened.wait();
    out.status = 200;
    out.set_content(R"({"access_token":"late"})", "application/json");
  });
  auto renewing = std::async(std::launch::async,
                             [&] { return refresh_access_token(app.app(), backend.settings()); });
  held.arrived.get_future().wait();
  const auto cleared = app.call("clear_auth_data");
  ASSERT_TRUE(cleared.ok) << cleared.error;
  held.open.set_value();
  const auto renewed = renewing.get();
  ASSERT_FALSE(renewed);
  EXPECT_EQ(renewed.failure().text, "No auth data found");
  EXPECT_EQ(session(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(app.file()));
}

// The first user's renewal comes back after a sign-out and a second user's sign-in: it must not
// land in the second user's session, in the cache or in the file.
TEST_F(token_refresh, a_renewal_for_a_session_signed_out_meanwhile_is_dropped) {
  sign_in();
  gate held;
  refresh_backend backend([&](const httplib::Request&, httplib::Response& out) {
    held.arrived.set_value();
    held.opened.wait();
    out.status = 200;
    out.set_content(R"({"access_token":"first-user-renewed"})", "application/json");
  });
  auto renewing = std::async(std::launch::async,
                             [&] { return refresh_access_token(app.app(), backend.settings()); });
  held.arrived.get_future().wait();
  ASSERT_TRUE(app.call("clear_auth_data").ok);
  const json second_user = {{"id", "u-2"}, {"name", "Bia"}, {"email", "bia@example.com"}};
  const auto stored = app.call(
      "store_auth_data", {{"token", "second"}, {"refreshToken", "ref-2"}, {"user", second_user}});
  ASSERT_TRUE(stored.ok) << stored.error;
  held.open.set_value();

  const auto renewed = renewing.get();
  ASSERT_TRUE(renewed) << renewed.failure().text;
  EXPECT_EQ(renewed.value(), std::nullopt);
  const json second_record = {
      {"token", "second"}, {"refresh_token", "ref-2"}, {"user", second_user}};
  EXPECT_EQ(session(), second_record);
  session_app restarted;
  const auto read = restarted.call("get_auth_data");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.value, second_record);
}

}  // namespace
}  // namespace velunta::session
