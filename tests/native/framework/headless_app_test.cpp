/*
 * Drives apps from fw::headless_start through setup, window operations, page commands and the end
 * of the event loop. A test fills a builder with hooks, handlers or state, starts the app, then
 * acts on window handles or calls invoke as a page would. Results come back through window_state
 * and futures. Tests that exit or close windows call drain() before they check what is left.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "framework/headless.h"
#include "framework/managed_state.h"
#include "framework/runtime.h"
#include "test_context.h"

namespace {

using namespace std::chrono_literals;

// A failed start is recorded with ADD_FAILURE, since ASSERT cannot be used in a function that
// returns a value. The result is then null, so callers check it before use.
std::unique_ptr<fw::headless_app> start(fw::framework_builder builder,
                                        fw::app_context context = fw::testing::two_windows()) {
  auto started = fw::headless_start(std::move(builder), std::move(context));
  if (!started) ADD_FAILURE() << started.failure().text;
  return started ? std::move(started.value()) : nullptr;
}

TEST(HeadlessApp, CreatesTheWindowsWithCreateSetThenRunsSetup) {
  auto context = fw::testing::two_windows();
  context.windows.push_back(fw::testing::window("later", true));
  // This window is configured but not created, so the hook must find only main and side, and
  // window_state must say that it does not exist.
  context.windows.back().create = false;
  auto builder = fw::framework_builder_new();
  // The promise hands the set to the test whichever thread runs the hook. A second set_value would
  // throw, so it also counts on setup running once.
  std::promise<std::set<std::string>> seen_at_setup;
  fw::framework_builder_set_setup_hook(builder, [&](const fw::app_handle& app) -> fw::status {
    std::set<std::string> found;
    for (const char* label : {"main", "side", "later"}) {
      if (fw::framework_get_window(app, label)) found.insert(label);
    }
    seen_at_setup.set_value(found);
    return {};
  });
  auto app = start(std::move(builder), context);
  ASSERT_TRUE(app);
  EXPECT_EQ(seen_at_setup.get_future().get(), (std::set<std::string>{"main", "side"}));

  const auto main = app->window_state("main");
  EXPECT_TRUE(main.exists && main.visible);
  const auto side = app->window_state("side");
  EXPECT_TRUE(side.exists);
  EXPECT_FALSE(side.visible);
  // The 260 here and the minimum height of 120 below come from two_windows().
  EXPECT_EQ(side.size.width, 260);
  ASSERT_TRUE(side.min_size);
  EXPECT_EQ(side.min_size->height, 120);
  EXPECT_FALSE(app->window_state("later").exists);
}

TEST(HeadlessApp, ASetupFailureFailsTheStart) {
  auto builder = fw::framework_builder_new();
  fw::framework_builder_set_setup_hook(
      builder, [](const fw::app_handle&) -> fw::status { return fw::error{"no"}; });
  auto started = fw::headless_start(std::move(builder), fw::testing::two_windows());
  ASSERT_FALSE(started.ok());
  // The hook's own text must survive in the failure of the start, though other words may surround
  // it.
  EXPECT_NE(started.failure().text.find("no"), std::string::npos);
}

TEST(HeadlessApp, DuplicateWindowLabelsFailTheStart) {
  auto context = fw::testing::two_windows();
  // This turns side into a second main, and the failure has to name the repeated label.
  context.windows[1].label = "main";
  auto started = fw::headless_start(fw::framework_builder_new(), context);
  ASSERT_FALSE(started.ok());
  EXPECT_NE(started.failure().text.find("main"), std::string::npos);
}

TEST(HeadlessApp, WindowOperationsArePostedInOrderAndVisibilityWaits) {
  auto app = start(fw::framework_builder_new());
  ASSERT_TRUE(app);
  auto side = fw::framework_get_window(app->app(), "side");
  ASSERT_TRUE(side);
  // Labels are matched with regard to case.
  EXPECT_FALSE(fw::framework_get_window(app->app(), "Side"));

  // From a worker thread, as a command would.
  std::async(std::launch::async, [&] {
    // The get() at the end waits for this worker, so side may be captured by reference and the
    // state further down is read after these operations were made.
    EXPECT_TRUE(fw::window_show(*side).ok());
    EXPECT_TRUE(fw::window_set_focus(*side).ok());
    // side starts with a minimum of 260 by 120. The minimum is cleared first because the width set
    // next, 200, lies below it.
    EXPECT_TRUE(fw::window_set_min_size(*side, std::nullopt).ok());
    EXPECT_TRUE(fw::window_set_size(*side, {200, 120}).ok());
    EXPECT_TRUE(fw::window_set_max_size(*side, fw::logical_size{200, 120}).ok());
    // This query waits for its answer and must already see the show made before it, although side
    // began hidden.
    auto visible = fw::window_is_visible(*side);
    ASSERT_TRUE(visible.ok());
    EXPECT_TRUE(visible.value());
  }).get();

  auto state = app->window_state("side");
  EXPECT_TRUE(state.visible && state.focused);
  EXPECT_EQ(state.size.width, 200);
  EXPECT_EQ(state.size.height, 120);
  EXPECT_FALSE(state.min_size);
  ASSERT_TRUE(state.max_size);
  EXPECT_EQ(state.max_size->width, 200);

  EXPECT_TRUE(fw::window_hide(*side).ok());
  EXPECT_FALSE(fw::window_is_visible(*side).value());
}

TEST(HeadlessApp, ACloseListenerCanKeepTheWindow) {
  auto builder = fw::framework_builder_new();
  fw::framework_builder_set_setup_hook(builder, [](const fw::app_handle& app) -> fw::status {
    auto side = fw::framework_get_window(app, "side");
    // The listener keeps its own clone, because side is a local of the hook and ends when the hook
    // returns.
    auto kept = fw::framework_window_clone(*side);
    fw::framework_window_on_event(*side, [kept](fw::window_event& event) {
      if (event.kind != fw::window_event_kind::close_requested) return;
      // Without this the request would go on to close the window. Preventing it and hiding instead
      // leaves a window that exists but is not visible.
      fw::framework_prevent_close(event);
      (void)fw::window_hide(kept);
    });
    return {};
  });
  auto app = start(std::move(builder));
  ASSERT_TRUE(app);
  auto side = fw::framework_get_window(app->app(), "side");
  // side starts hidden, so it is shown first. Otherwise the last check would pass even if the
  // listener did nothing.
  ASSERT_TRUE(fw::window_show(*side).ok());
  app->request_close("side");
  auto state = app->window_state("side");
  EXPECT_TRUE(state.exists);
  EXPECT_FALSE(state.visible);
}

TEST(HeadlessApp, ExitDestroysEveryWindowEvenOneThatKeepsItselfAndEndsTheLoop) {
  auto builder = fw::framework_builder_new();
  // Declared before app, and so destroyed after it, because the listener writes to it by
  // reference. It is atomic so that the count holds whichever thread runs the listener.
  std::atomic<int> destroyed{0};
  fw::framework_builder_set_setup_hook(builder, [&](const fw::app_handle& app) -> fw::status {
    auto side = fw::framework_get_window(app, "side");
    fw::framework_window_on_event(*side, [&](fw::window_event& event) {
      // The listener refuses a close request, yet the exit must still destroy the window and
      // report that exactly once.
      if (event.kind == fw::window_event_kind::close_requested) fw::framework_prevent_close(event);
      if (event.kind == fw::window_event_kind::destroyed) ++destroyed;
    });
    return {};
  });
  auto app = start(std::move(builder));
  ASSERT_TRUE(app);
  // Taken before the exit, so that the last check can use a handle that outlives the loop.
  auto main = fw::framework_get_window(app->app(), "main");
  fw::framework_app_exit(app->app());
  app->drain();
  EXPECT_FALSE(app->window_state("main").exists);
  EXPECT_FALSE(app->window_state("side").exists);
  EXPECT_EQ(destroyed.load(), 1);
  EXPECT_FALSE(fw::window_show(*main).ok());  // the loop has ended
}

TEST(HeadlessApp, TheLoopEndsWithTheLastWindowAndOperationsThenFail) {
  auto app = start(fw::framework_builder_new());
  ASSERT_TRUE(app);
  auto main = fw::framework_get_window(app->app(), "main");
  app->request_close("side");
  app->drain();
  // A closed window can no longer be looked up, but the loop goes on while main exists.
  EXPECT_FALSE(fw::framework_get_window(app->app(), "side"));
  EXPECT_TRUE(fw::window_show(*main).ok());  // the loop still runs for main
  app->request_close("main");
  app->drain();
  EXPECT_FALSE(app->window_state("main").exists);

  // With the last window gone, a handle taken earlier fails with a text that mentions the event
  // loop. The query from another thread and the page call below must settle with a failure too,
  // not wait for a loop that no longer runs.
  auto shown = fw::window_show(*main);
  ASSERT_FALSE(shown.ok());
  EXPECT_NE(shown.failure().text.find("event loop"), std::string::npos);
  auto visible = std::async(std::launch::async, [&] { return fw::window_is_visible(*main); }).get();
  EXPECT_FALSE(visible.ok());
  auto reply = app->invoke("main", "anything").get();
  EXPECT_FALSE(reply.ok);
}

TEST(HeadlessApp, ManagedStateIsSharedByType) {
  struct counter {
    int value = 0;
  };
  auto builder = fw::framework_builder_new();
  auto registered = std::make_shared<counter>(counter{41});
  fw::framework_manage_state(builder, registered);
  // A second value of a type already registered does not replace the first. The lookup below must
  // return the very pointer that holds 41, and a type that was not registered gives null.
  fw::framework_manage_state(builder, std::make_shared<counter>(counter{0}));
  auto app = start(std::move(builder));
  ASSERT_TRUE(app);
  EXPECT_EQ(fw::framework_state_get<counter>(app->app()), registered);
  EXPECT_EQ(fw::framework_state_get<std::string>(app->app()), nullptr);
}

TEST(HeadlessApp, AppDataDirEndsWithTheIdentifier) {
  auto app = start(fw::framework_builder_new());
  ASSERT_TRUE(app);
  const auto dir = fw::framework_app_data_dir(app->app());
  // The identifier is the one set in two_windows().
  EXPECT_TRUE(dir.ends_with("/com.example.framework-tests")) << dir;
}

// A handler that answers every call on the runtime, after a random short pause.
bool echo_later(fw::invocation&& call) {
  // Returning false declines the call, so its sender hears that the command was not found. After
  // true the answer is owed by whoever holds the moved call.
  if (call.name != "echo") return false;
  fw::runtime_spawn([taken = std::move(call)]() mutable {
    // A pause of 0 to 499 microseconds lets answers finish in another order than the calls were
    // made.
    std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 500));
    fw::framework_reply(taken, taken.args);
  });
  return true;
}

TEST(HeadlessApp, ConcurrentCallsAreEachAnsweredOnceWithTheirOwnAnswer) {
  auto builder = fw::framework_builder_new();
  fw::framework_builder_set_command_handler(builder, echo_later);
  auto app = start(std::move(builder));
  ASSERT_TRUE(app);
  std::vector<std::future<fw::page_reply>> replies;
  for (int i = 0; i < 300; ++i) {
    // Odd numbers come from main and even ones from side. Call 7, for example, is sent by main
    // with n 7 and must get 7 back, even if call 8 is answered first.
    replies.push_back(app->invoke(i % 2 ? "main" : "side", "echo", {{"n", i}}));
  }
  for (int i = 0; i < 300; ++i) {
    // The limit turns a lost answer into a failed test where a plain get() would hang.
    ASSERT_EQ(replies[i].wait_for(10s), std::future_status::ready);
    auto reply = replies[i].get();
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.value["n"], i);
  }
}

TEST(HeadlessApp, RefusedNamesAndDroppedCallsStillSettle) {
  auto builder = fw::framework_builder_new();
  fw::framework_builder_set_command_handler(builder, [](fw::invocation&& call) {
    if (call.name != "forgetful") return false;
    // The task owns the call and ends without replying. Destroying the call is what settles it,
    // with the "gave no answer" error checked below.
    fw::runtime_spawn([taken = std::move(call)] {});
    return true;
  });
  auto app = start(std::move(builder));
  ASSERT_TRUE(app);
  // The handler returns false for this name, so the error comes from the framework and not from
  // the handler.
  auto unknown = app->invoke("main", "nothing_here").get();
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "command nothing_here not found");
  auto dropped = app->invoke("main", "forgetful").get();
  EXPECT_FALSE(dropped.ok);
  EXPECT_EQ(dropped.error, "command forgetful gave no answer");
}

TEST(HeadlessApp, UntrustedOrMalformedMessagesAreRejectedAndTheAppLives) {
  bool handled = false;
  auto builder = fw::framework_builder_new();
  fw::framework_builder_set_command_handler(builder, [&](fw::invocation&& call) {
    handled = true;
    fw::framework_reply(call, nlohmann::json());
    return true;
  });
  auto app = start(std::move(builder));
  ASSERT_TRUE(app);
  const nlohmann::json good{{"kind", "command"}, {"name", "x"}, {"args", nlohmann::json::object()}};
  // The message itself is well formed, so the refusal comes from the false passed as the last
  // argument.
  auto refused = app->send_page_message("main", good, false).get();
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("refused"), std::string::npos);
  auto malformed = app->send_page_message("main", "hello", true).get();
  EXPECT_FALSE(malformed.ok);
  EXPECT_NE(malformed.error.find("malformed"), std::string::npos);
  // Draining first gives a wrongly forwarded message the chance to reach the handler before the
  // flag is checked.
  app->drain();
  EXPECT_FALSE(handled);
  EXPECT_TRUE(app->invoke("main", "x").get().ok);
}

}  // namespace
