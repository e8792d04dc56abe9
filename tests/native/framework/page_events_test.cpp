/*
 * Checks how pages listen for, emit and receive events, and which window may run which operation.
 * A test acts as a page through operate(), whose future gives the reply, and reads what was sent
 * to a page with page_messages(). The grants come from two_windows(): both windows may use the
 * event operations, but only main may toggle maximize or renew its page.
 */
#include <gtest/gtest.h>

#include "framework/headless.h"
#include "test_context.h"

namespace {

// Gives null when the start fails, so each test asserts on the result before using it.
std::unique_ptr<fw::headless_app> start() {
  auto started = fw::headless_start(fw::framework_builder_new(), fw::testing::two_windows());
  return started ? std::move(started.value()) : nullptr;
}

// Registers a listener as the given window's page and returns the id from the reply. The same id
// marks delivered messages and is what event.unlisten takes.
std::uint64_t listen(fw::headless_app& app, const std::string& label, const std::string& event) {
  auto reply = app.operate(label, "event.listen", {{"event", event}}).get();
  EXPECT_TRUE(reply.ok) << reply.error;
  return reply.value.get<std::uint64_t>();
}

TEST(PageEvents, AnEmitReachesEveryListenerOfThatNameTheSendersIncluded) {
  auto app = start();
  ASSERT_TRUE(app);
  const auto in_main = listen(*app, "main", "task-completed");
  const auto in_side = listen(*app, "side", "task-completed");
  // A listener for another name in the same window. side must still get one message from the emit
  // below, not two.
  listen(*app, "side", "auth-token-changed");

  auto emitted = app->operate("side", "event.emit",
                              {{"event", "task-completed"}, {"payload", {{"taskId", "t1"}}}})
                     .get();
  ASSERT_TRUE(emitted.ok) << emitted.error;

  const auto to_main = app->page_messages("main");
  ASSERT_EQ(to_main.size(), 1u);
  // A message carries the id of the listener it is meant for, so ids are compared as well as
  // counts.
  EXPECT_EQ(to_main[0]["listener"], in_main);
  EXPECT_EQ(to_main[0]["payload"]["taskId"], "t1");
  const auto to_side = app->page_messages("side");
  ASSERT_EQ(to_side.size(), 1u);
  EXPECT_EQ(to_side[0]["listener"], in_side);
  EXPECT_EQ(to_side[0]["event"], "task-completed");
}

TEST(PageEvents, UnlistenStopsDeliveryButOnlyForTheOwningWindow) {
  auto app = start();
  ASSERT_TRUE(app);
  const auto id = listen(*app, "main", "active-task-changed");
  // The id belongs to main. The request from side is answered with ok but removes nothing, as the
  // next emit shows by still reaching main.
  ASSERT_TRUE(app->operate("side", "event.unlisten", {{"id", id}}).get().ok);
  ASSERT_TRUE(app->operate("side", "event.emit", {{"event", "active-task-changed"}}).get().ok);
  EXPECT_EQ(app->page_messages("main").size(), 1u);

  ASSERT_TRUE(app->operate("main", "event.unlisten", {{"id", id}}).get().ok);
  ASSERT_TRUE(app->operate("side", "event.emit", {{"event", "active-task-changed"}}).get().ok);
  // Messages add up and reading does not clear them, so a total that stays at 1 means the second
  // emit was not delivered.
  EXPECT_EQ(app->page_messages("main").size(), 1u);
}

TEST(PageEvents, OperationsAreCheckedAgainstThePermissionTable) {
  auto app = start();
  ASSERT_TRUE(app);
  auto allowed = app->operate("main", "window.toggle_maximize").get();
  EXPECT_TRUE(allowed.ok) << allowed.error;
  EXPECT_TRUE(app->window_state("main").maximized);

  // Only main holds this permission. The refusal has to name both the operation and the window.
  auto refused = app->operate("side", "window.toggle_maximize").get();
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("window.toggle_maximize"), std::string::npos);
  EXPECT_NE(refused.error.find("side"), std::string::npos);

  auto unknown_module = app->operate("main", "shell.execute").get();
  EXPECT_FALSE(unknown_module.ok);
  EXPECT_EQ(unknown_module.error, "operation shell.execute not found");

  // main may emit, so this fails on the argument: 3 is not a string, and the error names the
  // field.
  auto bad_args = app->operate("main", "event.emit", {{"event", 3}}).get();
  EXPECT_FALSE(bad_args.ok);
  EXPECT_NE(bad_args.error.find("`event`"), std::string::npos);
}

TEST(PageEvents, ARenewedPageHearsNoneOfTheOldPagesListenersAndOnlyMainMayRenew) {
  auto app = start();
  ASSERT_TRUE(app);
  listen(*app, "main", "auth-token-changed");
  auto renewed = app->operate("main", "window.renew_page").get();
  ASSERT_TRUE(renewed.ok) << renewed.error;
  // The first load counts as 1, so one renewal makes 2. side stays at 1 further down because its
  // renewal is refused.
  EXPECT_EQ(app->window_state("main").pages_loaded, 2);

  ASSERT_TRUE(app->operate("side", "event.emit", {{"event", "auth-token-changed"}}).get().ok);
  EXPECT_TRUE(app->page_messages("main").empty());

  EXPECT_FALSE(app->operate("side", "window.renew_page").get().ok);
  EXPECT_EQ(app->window_state("side").pages_loaded, 1);
}

TEST(PageEvents, ChannelMessagesReachTheNamedWindowOnly) {
  auto app = start();
  ASSERT_TRUE(app);
  // This addresses channel 4 of main directly, so no listener has to be registered first.
  ASSERT_TRUE(fw::framework_channel_send(app->app(), "main", 4, {{"event", "Finished"}}).ok());
  const auto to_main = app->page_messages("main");
  ASSERT_EQ(to_main.size(), 1u);
  EXPECT_EQ(to_main[0]["channel"], 4);
  EXPECT_EQ(to_main[0]["message"]["event"], "Finished");
  EXPECT_TRUE(app->page_messages("side").empty());
}

}  // namespace
