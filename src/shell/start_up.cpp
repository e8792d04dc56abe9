/*
 * Takes the program from its arguments to the running framework. A version or help request is
 * answered first and ends there. Otherwise the builder receives the session cache, command
 * handler, plugins and setup hook, the configuration is built on a separate thread, and both are
 * handed to the framework. The outside steps come in through start_up_steps, so run_start_up works
 * with whichever functions it is given. A failed step prints its reason and ends the process from
 * where it happened.
 */
#include "shell/start_up.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "config/build_context.h"
#include "framework/managed_state.h"
#include "notification/notification_plugin.h"
#include "process/process_plugin.h"
#include "session/auth_state.h"
#include "shell/app_setup.h"
#include "shell/command_line.h"
#include "shell/router.h"
#include "updater/updater_plugin.h"
#include "velunta/embedded_assets.h"

namespace velunta::shell {
namespace {

// std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
[[noreturn]] void fail_start_up() {
  std::fflush(stderr);
  std::exit(start_up_failure_exit_code);
}

// The three framework plugins, in their start-up order.
void add_plugins(fw::framework_builder& builder) {
  fw::framework_builder_add_plugin(builder,
                                   fw::update_plugin_build(fw::update_plugin_builder_new()));
  fw::framework_builder_add_plugin(builder, fw::process_plugin_init());
  fw::framework_builder_add_plugin(builder, fw::notification_plugin_init());
}

// Shared by the starting thread and the context thread. `outcome` stays empty when building threw,
// which differs from a result that holds an error.
struct context_job {
  fw::result<fw::app_context> (*context_main)(fw::embedded_assets);
  fw::embedded_assets assets;
  std::optional<fw::result<fw::app_context>> outcome;
};

void* context_thread_body(void* job_pointer) {
  auto& job = *static_cast<context_job*>(job_pointer);
  // Linux allows 15 characters in a thread name; this one has 13.
  pthread_setname_np(pthread_self(), "build-context");
  // An exception leaving a thread's start function would end the whole process, so it is reported
  // here and the empty outcome tells the waiting thread.
  try {
    job.outcome.emplace(job.context_main(std::move(job.assets)));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "building the application context threw: %s\n", failure.what());
  }
  return nullptr;
}

// Builds the configuration on a thread of its own with the given stack, and waits for it.
fw::app_context build_context_on_own_thread(const start_up_steps& steps,
                                            fw::embedded_assets assets) {
  // Lives on this function's stack while the other thread uses it, so the function must not return
  // before the join.
  context_job job{steps.context_main, std::move(assets), std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The pthread calls return their error number instead of setting errno, which is why `started`
  // goes to strerror below.
  int started = pthread_attr_setstacksize(&attributes, steps.context_stack);
  pthread_t thread{};
  if (started == 0) started = pthread_create(&thread, &attributes, context_thread_body, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    std::fprintf(stderr,
                 "failed to spawn the context thread: unable to create thread with 8MiB stack: "
                 "%s (os error %d)\n",
                 std::strerror(started), started);
    fail_start_up();
  }
  // Only after the join may `outcome` be read, as the other thread writes it without a lock.
  pthread_join(thread, nullptr);
  if (!job.outcome || !job.outcome->ok()) {
    std::fputs("the generated application context failed during its creation\n", stderr);
    fail_start_up();
  }
  return std::move(*job.outcome).value();
}

}  // namespace

start_up_steps program_start_up_steps() {
  return {velunta_embedded_assets, config::context_thread_main, fw::framework_builder_run,
          context_thread_stack_bytes};
}

void run_start_up(const start_up_steps& steps) {
  auto builder = fw::framework_builder_new();
  // Registered before the framework runs, so that auth_state_of finds the cache when the first
  // command arrives.
  fw::framework_manage_state(builder, std::make_shared<session::AuthState>());
  fw::framework_builder_set_command_handler(builder, dispatch_command);
  add_plugins(builder);
  fw::framework_builder_set_setup_hook(builder, setup_app);
  fw::app_context context = build_context_on_own_thread(steps, steps.assets());
  if (auto ran = steps.run_framework(std::move(builder), std::move(context)); !ran) {
    std::fprintf(stderr, "error while running the application: %s\n", ran.failure().text.c_str());
    fail_start_up();
  }
}

void run() { run_start_up(program_start_up_steps()); }

void app_main() { run(); }

int entry_point(int argc, char** argv) {
  // Skips the program name, and copes with an empty argv: an argc of 0 gives an empty range, an
  // argc of 3 gives two arguments.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const auto answer = command_line_answer(arguments)) {
    std::fputs(answer->c_str(), stdout);
    // Output is buffered, so a full disk or closed pipe may show only at the flush; the exit code
    // then reports it.
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  app_main();
  // Reached when the framework ended without an error, since fail_start_up does not return.
  return EXIT_SUCCESS;
}

}  // namespace velunta::shell
