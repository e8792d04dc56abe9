#include "shell/router.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "framework/headless.h"

namespace {

using namespace std::chrono_literals;

fw::app_context one_window() {
  fw::app_context context;
  context.identifier = "com.example.router-tests";
  fw::window_settings main;
  main.label = "main";
  context.windows = {main};
  return context;
}

std::unique_ptr<fw::headless_app> start(fw::command_handler handler) {
  auto builder = fw::framework_builder_new();
  fw::framework_builder_set_command_handler(builder, std::move(handler));
  auto started = fw::headless_start(std::move(builder), one_window());
  return started ? std::move(started.value()) : nullptr;
}

TEST(Router, NamesMustMatchExactly) {
  auto app = start(velunta::shell::dispatch_command);
  ASSERT_TRUE(app);
  for (const char* name :
       {"OPEN_URL", "Open_url", "open_url ", " open_url", "open_ur", "open_urls"}) {
    auto reply = app->invoke("main", name).get();
    EXPECT_FALSE(reply.ok) << name;
    EXPECT_EQ(reply.error, std::string("command ") + name + " not found");
  }
  // The real name reaches its command, which reads its argument.
  auto reply = app->invoke("main", "open_url").get();
  EXPECT_EQ(reply.error, "missing argument `url` for command `open_url`");
}

std::promise<void>* gate = nullptr;

void waits_for_gate(fw::invocation& call) {
  gate->get_future().wait();
  fw::framework_reply(call, nlohmann::json("late"));
}

void echo(fw::invocation& call) {
  std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 300));
  fw::framework_reply(call, call.args);
}

constexpr velunta::shell::command_entry test_commands[] = {{"wait", waits_for_gate},
                                                           {"echo", echo}};

TEST(Router, ReturnsBeforeTheCommandRunsAndLeavesUnknownCallsUntouched) {
  std::promise<void> opened;
  gate = &opened;
  std::promise<void> answered;
  std::atomic<int> answers{0};
  fw::invocation call{"wait", nlohmann::json::object(), "main", nullptr,
                      fw::reply_channel([&](fw::result<nlohmann::json>) {
                        ++answers;
                        answered.set_value();
                      })};
  EXPECT_TRUE(velunta::shell::route_command(test_commands, std::move(call)));
  EXPECT_EQ(answers, 0);
  opened.set_value();
  // The detached task still uses the gate: wait for its answer before the gate goes away.
  EXPECT_EQ(answered.get_future().wait_for(10s), std::future_status::ready);
  EXPECT_EQ(answers, 1);

  fw::invocation unknown{"nope", nlohmann::json::object(), "main", nullptr,
                         fw::reply_channel([](fw::result<nlohmann::json>) {})};
  EXPECT_FALSE(velunta::shell::route_command(test_commands, std::move(unknown)));
  EXPECT_FALSE(unknown.reply.answered());
  EXPECT_EQ(unknown.name, "nope");
}

TEST(Router, ConcurrentCallsOfOneCommandEachGetTheirOwnAnswer) {
  auto app = start([](fw::invocation&& call) {
    return velunta::shell::route_command(test_commands, std::move(call));
  });
  ASSERT_TRUE(app);
  std::vector<std::future<fw::page_reply>> replies;
  for (int i = 0; i < 200; ++i) replies.push_back(app->invoke("main", "echo", {{"n", i}}));
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(replies[i].wait_for(10s), std::future_status::ready);
    const auto reply = replies[i].get();
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.value["n"], i);
  }
}

}  // namespace
