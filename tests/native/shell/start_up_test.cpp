#include "shell/start_up.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>

#include "framework/headless.h"
#include "framework/managed_state.h"
#include "session/auth_state.h"

namespace {

using velunta::shell::start_up_steps;

fw::embedded_assets no_assets() { return {}; }

fw::app_context planner_windows() {
  fw::app_context context;
  context.identifier = "com.example.start-up-tests";
  fw::window_settings main;
  main.label = "main";
  fw::window_settings task_window;
  task_window.label = "task-window";
  task_window.visible = false;
  context.windows = {main, task_window};
  return context;
}

fw::result<fw::app_context> context_fails(fw::embedded_assets) { return fw::error{"bad CSP"}; }
fw::result<fw::app_context> context_ok(fw::embedded_assets) { return planner_windows(); }

fw::status must_not_run(fw::framework_builder, fw::app_context) {
  std::fputs("a window was shown\n", stderr);
  std::_Exit(3);
}

fw::status run_fails(fw::framework_builder, fw::app_context) { return fw::error{"boom"}; }

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StartUp, AFailingConfigurationEndsWith101AndShowsNoWindow) {
  const start_up_steps steps{no_assets, context_fails, must_not_run};
  EXPECT_EXIT(velunta::shell::run_start_up(steps), ::testing::ExitedWithCode(101),
              "the generated application context failed during its creation");
}

TEST_F(StartUp, AContextThreadThatCannotStartEndsWith101) {
  start_up_steps steps{no_assets, context_ok, must_not_run};
  steps.context_stack = std::size_t{1} << 46;  // more address space than can be reserved
  EXPECT_EXIT(velunta::shell::run_start_up(steps), ::testing::ExitedWithCode(101),
              "unable to create thread with 8MiB stack: .+");
}

TEST_F(StartUp, AFrameworkFailureEndsWith101AndSaysWhy) {
  const start_up_steps steps{no_assets, context_ok, run_fails};
  EXPECT_EXIT(velunta::shell::run_start_up(steps), ::testing::ExitedWithCode(101),
              "error while running the application: boom");
}

fw::result<fw::app_context> report_own_thread(fw::embedded_assets) {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  std::size_t stack = 0;
  pthread_attr_getstacksize(&attributes, &stack);
  pthread_attr_destroy(&attributes);
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  std::fprintf(stderr, "stack %zu name %s\n", stack, name);
  return planner_windows();
}

// Runs the assembled application headless and reports what start-up registered.
fw::status run_headless_and_report(fw::framework_builder builder, fw::app_context context) {
  auto started = fw::headless_start(std::move(builder), std::move(context));
  if (!started) return started.failure();
  auto& app = *started.value();
  const auto state = fw::framework_state_get<velunta::session::AuthState>(app.app());
  app.request_close("task-window");
  const auto focus_window = app.window_state("task-window");
  app.request_close("main");
  const bool main_gone = !app.window_state("main").exists;
  const bool focus_gone = !app.window_state("task-window").exists;
  std::fprintf(stderr, "auth state %s, focus window %s, main %s, focus window then %s\n",
               state ? "registered" : "missing",
               focus_window.exists && !focus_window.visible ? "kept hidden" : "closed",
               main_gone ? "destroyed" : "kept", focus_gone ? "ended" : "kept");
  std::fflush(stderr);
  std::_Exit(0);
}

TEST_F(StartUp, BuildsTheContextOnAnEightMebibyteThreadOfItsOwn) {
  const start_up_steps steps{no_assets, report_own_thread, run_fails};
  EXPECT_EXIT(velunta::shell::run_start_up(steps), ::testing::ExitedWithCode(101),
              "stack 8388608 name build-context");
}

TEST_F(StartUp, KeepsTheFocusWindowOnItsCloseAndEndsWithTheMainWindow) {
  const start_up_steps steps{no_assets, context_ok, run_headless_and_report};
  EXPECT_EXIT(velunta::shell::run_start_up(steps), ::testing::ExitedWithCode(0),
              "auth state registered, focus window kept hidden, main destroyed, focus window "
              "then ended");
}

}  // namespace
