// One HTTP exchange: what is read of an answer, what is sent, the limits, and leaving.

#include "framework/io/http_exchange.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "framework/runtime.h"

namespace {

using namespace std::chrono_literals;

// A plain HTTP server on 127.0.0.1 for the exchanges of one test.
class local_server {
 public:
  // The port is bound before the thread starts, so port_ is set before any url() call. The
  // constructor returns only once the server is running, so a request sent straight afterwards
  // finds it listening.
  local_server() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // The server thread's lambda holds this, so the object must stay where it was built.
  local_server(const local_server&) = delete;
  local_server& operator=(const local_server&) = delete;
  ~local_server() {
    // stop() makes listen_after_bind return and so ends the thread; joining first would wait for
    // ever.
    server_.stop();
    thread_.join();
  }
  // The server is already listening by now, so a route must be added before the request that uses
  // it is sent.
  httplib::Server& routes() { return server_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The protocol is plain http because local_server speaks no TLS. The bodies in these tests are all
// far below the 1024-byte limit, so too_large stays false.
fw::http_request plain_get(const std::string& url) {
  fw::http_request request;
  request.url = url;
  request.protocols = "http";
  request.connect_timeout = 5s;
  request.deadline = 20s;
  request.size_limit = 1024;
  return request;
}

std::string text_of(const fw::http_answer& answer) {
  return {answer.body.begin(), answer.body.end()};
}

TEST(HttpExchange, OnlyASuccessAnswersBodyIsRead) {
  local_server server;
  for (const int status : {200, 204, 302, 404, 500}) {
    // The handler runs after this loop has moved on, so it takes status by value.
    server.routes().Get("/" + std::to_string(status), [status](const auto&, auto& response) {
      response.status = status;
      if (status != 204) response.set_content("body of " + std::to_string(status), "text/plain");
    });
  }
  // The server does send a body with 302, 404 and 500, for example "body of 404", yet the answer's
  // body must stay empty. An HTTP error is still an exchange that took place: sent holds a value
  // with the real status, and the error shows in failure.
  const struct {
    int status;
    std::string body;
    bool fails;
  } cases[] = {
      {200, "body of 200", false},
      {204, "", false},
      {302, "", true},  // not followed, and not taken for the answer
      {404, "", true},
      {500, "", true},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.status);
    auto sent = fw::http_exchange(plain_get(server.url("/" + std::to_string(expected.status))));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent.value().status, expected.status);
    EXPECT_EQ(text_of(sent.value()), expected.body);
    EXPECT_EQ(sent.value().failure.has_value(), expected.fails);
    EXPECT_FALSE(sent.value().too_large);
  }
}

TEST(HttpExchange, PostsItsBodyAndHeadersAndReportsTheBodyAsItArrives) {
  local_server server;
  server.routes().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_header_value("Content-Type") + " " +
                             request.get_header_value("User-Agent") + " " + request.body,
                         "text/plain");
  });
  fw::http_request request = plain_get(server.url("/echo"));
  // Nothing else here asks for a POST. The route answers only that method, so getting the echo
  // back also proves the method was right.
  request.post_body = R"({"a":1})";
  request.headers = {"Content-Type: application/json"};
  request.user_agent = "Velunta-Test";
  std::optional<std::uint64_t> announced;
  int starts = 0;
  std::string chunks;
  fw::http_observer observer;
  observer.started = [&](std::optional<std::uint64_t> length) {
    ++starts;
    announced = length;
  };
  // A body may arrive in several pieces, so they are joined before comparing. The answer must hold
  // the same text too: observing the chunks does not take them out of it.
  observer.chunk = [&](std::span<const std::uint8_t> chunk) {
    chunks.append(chunk.begin(), chunk.end());
  };
  auto sent = fw::http_exchange(request, observer);
  ASSERT_TRUE(sent);
  const std::string expected = R"(application/json Velunta-Test {"a":1})";
  EXPECT_EQ(text_of(sent.value()), expected);
  EXPECT_EQ(chunks, expected);
  EXPECT_EQ(starts, 1);
  // The length announced at the start is that of the whole body, here 16 + 1 + 12 + 1 + 7 = 37
  // bytes.
  EXPECT_EQ(announced, expected.size());
}

TEST(HttpExchange, AProtocolNotNamedIsNeverAsked) {
  local_server server;
  // Counted on a server thread and read on the test's thread, hence atomic.
  std::atomic<int> asked{0};
  server.routes().Get("/", [&](const auto&, auto& response) {
    ++asked;
    response.set_content("x", "text/plain");
  });
  fw::http_request request = plain_get(server.url("/"));
  // The server is up and has the route, so status 0 can only come from the protocol list, and the
  // counter confirms that no request got through.
  request.protocols = "https";
  auto sent = fw::http_exchange(request);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent.value().status, 0);
  EXPECT_TRUE(sent.value().failure.has_value());
  EXPECT_EQ(asked, 0);
}

// Leaving the program ends for good what every later exchange of this process could do, so this
// test must run in a process of its own (as CTest runs each).
TEST(HttpExchange, LeavingTheProgramEndsAWaitAtOnce) {
  local_server server;
  std::promise<void> asked;
  std::atomic<bool> released{false};
  server.routes().Get("/never", [&](const auto&, auto& response) {
    // Tells the test that the request is now waiting in the server. A promise can be set only
    // once, so this route takes a single request.
    asked.set_value();
    while (!released) std::this_thread::sleep_for(10ms);
    response.set_content("late", "text/plain");
  });
  fw::http_request request = plain_get(server.url("/never"));
  // Far longer than the 30 s wait below, so the deadline cannot be what ends the exchange.
  request.deadline = 120s;
  auto exchange = std::async(std::launch::async, [&] { return fw::http_exchange(request); });
  ASSERT_EQ(asked.get_future().wait_for(10s), std::future_status::ready);
  fw::runtime_shutdown();
  const bool ended = exchange.wait_for(30s) == std::future_status::ready;
  // Released before the assertion, which returns from the test on failure; the handler would
  // otherwise loop on and the server's thread could not be joined.
  released = true;
  ASSERT_TRUE(ended) << "the exchange waited on after the program began to leave";
  auto sent = exchange.get();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent.value().status, 0);
  EXPECT_TRUE(sent.value().failure.has_value());
}

}  // namespace
