/*
 * Drives the task window commands through a headless application: a call goes from the page side
 * through route to the command body, and the tests then compare the reply and the recorded window
 * state. The fixture's start() must run before any other helper, since it creates the application
 * and attaches the close listener. The window is hidden and shown again, not destroyed, so its
 * existence and its visibility are checked separately. The last test calls the command bodies
 * directly, after the application has been shut down.
 */
#include "focus/task_window_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/window_list.h"
#include "focus/close_to_hide.h"
#include "framework/headless.h"
#include "framework/runtime.h"

namespace {

using json = nlohmann::json;
using velunta::focus::task_window_label;

// Starts the four commands as detached tasks on the runtime, as the shell's router does.
bool route(fw::invocation&& call) {
  // The table is built once, and std::less<> lets it be searched with other string types without
  // first making a std::string.
  static const std::map<std::string, void (*)(fw::invocation&), std::less<>> commands = {
      {"open_task_window", velunta::focus::open_task_window},
      {"is_task_window_open", velunta::focus::is_task_window_open},
      {"resize_task_window", velunta::focus::resize_task_window},
      {"close_task_window", velunta::focus::close_task_window},
  };
  const auto found = commands.find(call.name);
  // An unknown name is turned down before the call is moved from, so the caller still holds it
  // intact.
  if (found == commands.end()) return false;
  // The task owns the invocation, because route returns before the body has to run. The lambda is
  // mutable since the body takes a non-const reference.
  fw::runtime_spawn([body = found->second, owned = std::move(call)]() mutable { body(owned); });
  return true;
}

fw::app_context planner_windows() {
  fw::app_context context;
  context.identifier = "app.velunta.focus-tests";
  // The windows come from the real configuration, so the sizes expected below, such as 260 by 400,
  // change when that list does.
  context.windows = velunta::config::window_list();
  return context;
}

fw::app_context without_task_window() {
  fw::app_context context = planner_windows();
  // Only the task window is removed. The main window has to stay, as the calls are made in its
  // name.
  std::erase_if(context.windows,
                [](const fw::window_settings& each) { return each.label == task_window_label; });
  return context;
}

const json a_task = {{"title", "Revisar relatório"},
                     {"time_remaining", 25},
                     {"progress", 0},
                     {"event_type", "Foco"}};

class TaskWindowCommandsTest : public ::testing::Test {
 protected:
  // Handler and setup hook have to be set first, because headless_start takes the builder over.
  // The default context includes the task window.
  void start(fw::app_context context = planner_windows()) {
    auto builder = fw::framework_builder_new();
    fw::framework_builder_set_command_handler(builder, route);
    fw::framework_builder_set_setup_hook(builder, [](const fw::app_handle& app) -> fw::status {
      // The window is absent in the test that removes it from the configuration, and setup must
      // still succeed then.
      if (const auto window = fw::framework_get_window(app, task_window_label)) {
        // The listener keeps its own copy of the window handle, since the local one ends with the
        // hook.
        fw::framework_window_on_event(*window, [window = *window](fw::window_event& event) {
          velunta::focus::on_task_window_event(window, event);
        });
      }
      return {};
    });
    auto started = fw::headless_start(std::move(builder), std::move(context));
    ASSERT_TRUE(started.ok()) << started.failure().text;
    app_ = std::move(started.value());
  }

  fw::page_reply call(const std::string& name, json args = json::object()) {
    // Waiting for the answer here lets a test read the window state right after the call.
    return app_->invoke("main", name, std::move(args)).get();
  }

  void expect_null(const std::string& name, json args = json::object()) {
    const fw::page_reply reply = call(name, std::move(args));
    EXPECT_TRUE(reply.ok) << name << ": " << reply.error;
    EXPECT_TRUE(reply.value.is_null()) << name << ": " << reply.value.dump();
  }

  void expect_rejected(const std::string& name, json args, const std::string& text) {
    const fw::page_reply reply = call(name, std::move(args));
    EXPECT_FALSE(reply.ok) << name << " answered " << reply.value.dump();
    // The whole text is compared, so a change in wording shows up here.
    EXPECT_EQ(reply.error, text);
  }

  bool is_open() {
    const fw::page_reply reply = call("is_task_window_open");
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_TRUE(reply.value.is_boolean()) << reply.value.dump();
    // The type is tested again because get<bool> throws on a value that is not a boolean. A wrong
    // reply then counts as not open, and the failure above is already recorded.
    return reply.value.is_boolean() && reply.value.get<bool>();
  }

  fw::headless_window_state focus_window() {
    return app_->window_state(std::string(task_window_label));
  }

  std::unique_ptr<fw::headless_app> app_;
};

void expect_size(const std::optional<fw::logical_size>& size, double width, double height) {
  // This returns from the helper before an empty optional could be dereferenced.
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, width);
  EXPECT_EQ(size->height, height);
}

TEST_F(TaskWindowCommandsTest, OpenShowsAndFocusesTheHiddenWindow) {
  start();
  // The configuration creates the task window hidden, so opening only has to show it.
  EXPECT_FALSE(focus_window().visible);
  EXPECT_FALSE(is_open());

  expect_null("open_task_window", {{"taskData", a_task}});
  const auto shown = focus_window();
  EXPECT_TRUE(shown.visible);
  EXPECT_TRUE(shown.focused);
  EXPECT_TRUE(is_open());
}

TEST_F(TaskWindowCommandsTest, OpenOnAVisibleWindowShowsAndFocusesItAgain) {
  start();
  expect_null("open_task_window", {{"taskData", a_task}});
  // The second call uses the array form, so both forms are also tried through the command itself.
  expect_null("open_task_window", {{"taskData", json::array({"Outra", 5, 80, "Pausa"})}});
  const auto shown = focus_window();
  EXPECT_TRUE(shown.visible);
  EXPECT_TRUE(shown.focused);
}

TEST_F(TaskWindowCommandsTest, OpenRejectsAMissingOrMalformedTaskAndLeavesTheWindowHidden) {
  start();
  json fractional = a_task;
  fractional["time_remaining"] = 12.5;
  const std::string prefix = "invalid argument `taskData` for command `open_task_window`: ";
  expect_rejected("open_task_window", json::object(),
                  "missing argument `taskData` for command `open_task_window`");
  expect_rejected("open_task_window", {{"taskData", fractional}},
                  prefix + "invalid type: floating point `12.5`, expected i32");
  expect_rejected("open_task_window", {{"taskData", json::array({"t", 5, 0})}},
                  prefix + "invalid length 3, expected struct TaskData with 4 elements");
  expect_rejected("open_task_window", {{"taskData", "t"}},
                  prefix + "invalid type: string \"t\", expected struct TaskData");
  // The task is read before the window is touched, so none of the four rejected calls has shown
  // it.
  EXPECT_FALSE(focus_window().visible);

  // An unknown key is no reason for a rejection, unlike a missing or mistyped one.
  json with_extra_key = a_task;
  with_extra_key["category_color"] = "#ff0000";
  expect_null("open_task_window", {{"taskData", with_extra_key}});
}

TEST_F(TaskWindowCommandsTest, CloseHidesTheWindowAndCloseOnAHiddenWindowAnswersNull) {
  start();
  // The window has not been opened yet, so this close finds it already hidden and still answers
  // null.
  expect_null("close_task_window");
  expect_null("open_task_window", {{"taskData", a_task}});
  // The command reads no arguments, and an extra one must not cause an error.
  expect_null("close_task_window", {{"ignored", true}});
  const auto hidden = focus_window();
  EXPECT_TRUE(hidden.exists);
  EXPECT_FALSE(hidden.visible);
  EXPECT_FALSE(is_open());
}

TEST_F(TaskWindowCommandsTest, AWindowManagerCloseHidesTheWindowAndOpenShowsItAgain) {
  start();
  expect_null("open_task_window", {{"taskData", a_task}});
  // This takes the path of the window manager, through the listener attached in start(), and not
  // the close command.
  app_->request_close(std::string(task_window_label));
  app_->drain();  // the listener posts the hide from the UI thread
  const auto closed = focus_window();
  EXPECT_TRUE(closed.exists);
  EXPECT_FALSE(closed.visible);
  EXPECT_FALSE(is_open());

  expect_null("open_task_window", {{"taskData", a_task}});
  EXPECT_TRUE(focus_window().visible);
  EXPECT_TRUE(is_open());
}

TEST_F(TaskWindowCommandsTest, ResizeFixesTheWindowAtTheRequestedSize) {
  start();
  // The first pair is the smallest size accepted, 200 by 120, and the last shows that fractions
  // are kept.
  const std::vector<std::pair<double, double>> sizes = {{200, 120}, {260, 300}, {260, 512.5}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    expect_null("resize_task_window", {{"width", width}, {"height", height}});
    const auto fixed = focus_window();
    expect_size(fixed.size, width, height);
    // Setting minimum and maximum to the same size is what holds the window at it.
    expect_size(fixed.min_size, width, height);
    expect_size(fixed.max_size, width, height);
  }
}

TEST_F(TaskWindowCommandsTest, ResizeBelowTheThresholdsOrNotFiniteChangesNothing) {
  start();
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad dimension is enough to ignore the request: 260 by 119.9 fails on height alone and
  // 199.9 by 300 on width alone. Infinity is above both thresholds, so it needs a finiteness
  // check, and NaN must be ignored as well.
  const std::vector<std::pair<double, double>> ignored = {
      {260, 119.9},    {199.9, 300}, {199.9, 119.9}, {260, -infinity},
      {infinity, 300}, {nan, 300},   {260, nan},     {0, 0}};
  for (const auto& [width, height] : ignored) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    expect_null("resize_task_window", {{"width", width}, {"height", height}});
    const auto unchanged = focus_window();
    // These are the configured values: 260 by 400, a minimum of 260 by 120 and no maximum.
    expect_size(unchanged.size, 260, 400);
    expect_size(unchanged.min_size, 260, 120);
    EXPECT_FALSE(unchanged.max_size.has_value());
  }

  // After a fixed size, an ignored request keeps that size.
  expect_null("resize_task_window", {{"width", 260}, {"height", 300}});
  // A height of 100 is below 120, so the limits set by the previous call must stay in force.
  expect_null("resize_task_window", {{"width", 260}, {"height", 100}});
  const auto kept = focus_window();
  expect_size(kept.size, 260, 300);
  expect_size(kept.max_size, 260, 300);
}

TEST_F(TaskWindowCommandsTest, ResizeRejectsMissingOrNonNumericSizesWithoutTouchingTheWindow) {
  start();
  const std::string command = "for command `resize_task_window`";
  expect_rejected(
      "resize_task_window", {{"width", "260"}, {"height", 300}},
      "invalid argument `width` " + command + ": invalid type: string \"260\", expected f64");
  // NaN and infinities reach the shell as null: JSON has neither.
  expect_rejected("resize_task_window", {{"width", 260}, {"height", nullptr}},
                  "invalid argument `height` " + command + ": invalid type: null, expected f64");
  expect_rejected("resize_task_window", {{"height", 300}}, "missing argument `width` " + command);
  // Both arguments are wrong, and the error names width because it is read first.
  expect_rejected("resize_task_window", {{"width", nullptr}, {"height", "x"}},
                  "invalid argument `width` " + command + ": invalid type: null, expected f64");
  const auto unchanged = focus_window();
  expect_size(unchanged.size, 260, 400);
  expect_size(unchanged.min_size, 260, 120);
}

TEST_F(TaskWindowCommandsTest, WithoutAFocusWindowOnlyOpenFails) {
  start(without_task_window());
  expect_rejected("open_task_window", {{"taskData", a_task}},
                  "Task window not found in configuration");
  // With no window to act on, the query answers false, and resize and close answer null as if
  // there were nothing to do. Only open needs the window to exist.
  EXPECT_FALSE(is_open());
  expect_null("resize_task_window", {{"width", 260}, {"height", 300}});
  expect_null("close_task_window");
}

// Runs a command body directly, as its task would, and gives back its answer.
fw::result<json> run_body(void (*body)(fw::invocation&), const fw::app_handle& app,
                          json args = json::object()) {
  // The reply channel writes here by reference, so the body has to answer before it returns. The
  // inner block ends the invocation, and the channel with it, before the answer is read.
  std::optional<fw::result<json>> answer;
  {
    fw::invocation call{
        "command", std::move(args), "main", app,
        fw::reply_channel([&](fw::result<json> outcome) { answer.emplace(std::move(outcome)); })};
    body(call);
  }
  return *answer;
}

TEST_F(TaskWindowCommandsTest, OnceTheEventLoopIsGoneTheWindowCommandsSayWhatFailed) {
  start();
  // The handle is copied out first, because the fixture's application is gone after the reset and
  // call() could not be used any more.
  const fw::app_handle app = app_->app();
  app_.reset();  // stops the UI thread

  const auto opened = run_body(velunta::focus::open_task_window, app, {{"taskData", a_task}});
  ASSERT_FALSE(opened.ok());
  // Only the prefix is fixed. What follows it is the cause reported from below.
  EXPECT_TRUE(opened.failure().text.starts_with("Failed to show task window: "))
      << opened.failure().text;

  const auto resized =
      run_body(velunta::focus::resize_task_window, app, {{"width", 260}, {"height", 300}});
  ASSERT_FALSE(resized.ok());
  EXPECT_TRUE(resized.failure().text.starts_with("Failed to resize task window: "))
      << resized.failure().text;

  const auto closed = run_body(velunta::focus::close_task_window, app);
  ASSERT_FALSE(closed.ok());
  EXPECT_TRUE(closed.failure().text.starts_with("Failed to hide task window: "))
      << closed.failure().text;

  // The query differs from the other three commands: without an event loop it answers false
  // instead of failing.
  const auto open = run_body(velunta::focus::is_task_window_open, app);
  ASSERT_TRUE(open.ok());
  EXPECT_EQ(open.value(), json(false));
}

}  // namespace
