#pragma once
// The desktop framework: one application with windows addressed by label, each holding a web
// view of the asset origin; a command bridge; managed state; plugins; the task runtime.
//
// Threads: the UI thread runs the event loop; every window and web-view operation runs there.
// Window operations called from elsewhere are posted to it and return at once (failing only when
// the loop is gone); window_is_visible waits for the answer. Commands run on the task runtime.

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/app_context.h"
#include "framework/result.h"

namespace fw {

class application;  // backend-independent core, shared by every handle
using app_handle = std::shared_ptr<application>;

// ---------------------------------------------------------------------------------------------
// Invocations: one page call of a system command or a framework operation.

// Answers the page's call exactly once. If it is destroyed unanswered, the call is rejected with
// a text saying that the command gave no answer, so a call is never left pending.
class reply_channel {
 public:
  using sink = std::function<void(result<nlohmann::json>)>;
  explicit reply_channel(sink deliver);
  reply_channel(reply_channel&&) noexcept;
  reply_channel& operator=(reply_channel&&) noexcept;
  reply_channel(const reply_channel&) = delete;
  reply_channel& operator=(const reply_channel&) = delete;
  ~reply_channel();
  void answer(result<nlohmann::json> outcome);  // second and later calls are ignored
  bool answered() const;

 private:
  sink deliver_;
  std::string command_;
  friend class application;
  friend struct invocation;
};

struct invocation {
  std::string name;     // command name, or "<module>.<operation>" for a framework operation
  nlohmann::json args;  // always a JSON object
  std::string window;   // label of the calling window
  app_handle app;       // framework_arg_app_handle
  reply_channel reply;
};

// Success: a JSON value (nullptr for "nothing"); failure: the error text the page's call is
// rejected with.
void framework_reply(invocation& call, result<nlohmann::json> outcome);

// The application handle every command receives (never fails).
const app_handle& framework_arg_app_handle(const invocation& call);

// Argument readers, by camelCase key. Missing key:
//   "missing argument `{key}` for command `{command}`"
// wrong form:
//   "invalid argument `{key}` for command `{command}`: {reading error}"
// where a primitive reading error reads "invalid type: {found}, expected a string" (or "f64").
result<const nlohmann::json*> framework_arg_lookup(const invocation& call, std::string_view key);
result<std::string> framework_arg_string(const invocation& call, std::string_view key);
result<double> framework_arg_f64(const invocation& call, std::string_view key);

// Reads a record argument with `reader` (a record reading rule); its error text becomes the
// reading error of the wrong-form text above.
template <class Record, class Reader>
result<Record> framework_arg_record(const invocation& call, std::string_view key, Reader reader) {
  auto value = framework_arg_lookup(call, key);
  if (!value) return value.failure();
  result<Record> read = reader(*value.value());
  if (!read) {
    return error{"invalid argument `" + std::string(key) + "` for command `" + call.name +
                 "`: " + read.failure().text};
  }
  return read;
}

// The system's one command handler: true when it took the call (and will answer it), false
// when the name is not one of its commands (the framework then rejects it as not found).
using command_handler = std::function<bool(invocation& call)>;

// ---------------------------------------------------------------------------------------------
// Plugins: framework operations of one module ("updater", "process", "notification").

class plugin {
 public:
  virtual ~plugin() = default;
  virtual std::string module() const = 0;
  // Called once when the application is built, before any window exists.
  virtual void initialize(const app_handle& app) { (void)app; }
  // A permitted operation of this module ("updater.check"): answer through call.reply (on any
  // thread). False = no such operation (rejected as not found).
  virtual bool handle(invocation& call) = 0;
  // The GTK backend hands its one WebKitWebContext* here before creating windows.
  virtual void configure_web_context(void* webkit_web_context) { (void)webkit_web_context; }
};

// ---------------------------------------------------------------------------------------------
// Windows.

enum class window_event_kind { close_requested, destroyed, focused, unfocused };

struct window_event {
  window_event_kind kind;
  bool close_prevented = false;
};

// Cancels a close request; only meaningful inside a listener for close_requested.
void framework_prevent_close(window_event& event);

// A value handle naming a window by label; copies address the same window.
class window_handle {
 public:
  window_handle(std::weak_ptr<application> app, std::string label);
  const std::string& label() const { return label_; }
  std::shared_ptr<application> app() const { return app_.lock(); }

 private:
  std::weak_ptr<application> app_;
  std::string label_;
};

struct logical_size {
  double width = 0;
  double height = 0;
};

std::optional<window_handle> framework_get_window(const app_handle& app, std::string_view label);
window_handle framework_window_clone(const window_handle& window);

status window_show(const window_handle& window);
status window_hide(const window_handle& window);
status window_set_focus(const window_handle& window);
status window_set_size(const window_handle& window, logical_size size);
status window_set_min_size(const window_handle& window, std::optional<logical_size> size);
status window_set_max_size(const window_handle& window, std::optional<logical_size> size);
result<bool> window_is_visible(const window_handle& window);  // waits for the UI thread

using window_event_listener = std::function<void(window_event& event)>;
// The listener runs on the UI thread.
void framework_window_on_event(const window_handle& window, window_event_listener listener);

// ---------------------------------------------------------------------------------------------
// Events to pages: the framework's bus carries named events with JSON payloads to every window.
// Native code of the system's own never emits; plugins use channels for progress.

// Delivers `message` to the page-side channel `channel_id` of the window `label`.
status framework_channel_send(const app_handle& app, std::string_view label,
                              std::uint64_t channel_id, const nlohmann::json& message);

// ---------------------------------------------------------------------------------------------
// Managed state: one value per type, registered before the run.

class framework_builder;

template <class T>
void framework_manage_state(framework_builder& builder, std::shared_ptr<T> value);

template <class T>
std::shared_ptr<T> framework_state_get(const app_handle& app);

// ---------------------------------------------------------------------------------------------
// Assembly.

using setup_hook = std::function<status(const app_handle& app)>;

// The window system behind the framework: gtk (real) or headless (tests).
class backend;

class framework_builder {
 public:
  framework_builder();
  framework_builder(framework_builder&&) noexcept;
  framework_builder& operator=(framework_builder&&) noexcept;
  ~framework_builder();

  // Internal; use the free functions below.
  struct parts;
  std::unique_ptr<parts> impl;
};

framework_builder framework_builder_new();
void framework_builder_set_command_handler(framework_builder& builder, command_handler handler);
void framework_builder_add_plugin(framework_builder& builder, std::unique_ptr<plugin> added);
void framework_builder_set_setup_hook(framework_builder& builder, setup_hook hook);
// Which window system to run on; the default is the GTK backend.
void framework_builder_set_backend(framework_builder& builder, std::unique_ptr<backend> chosen);

// Builds the application, creates every configured window whose create flag is set (in list
// order) on the loop's first turn, calls the setup hook, then runs the loop on the calling
// thread. The loop ends the process when its last window has been destroyed; the function
// returns only on failure.
status framework_builder_run(framework_builder builder, app_context context);

// Ends the application from the UI thread's next turn: every window is destroyed, whatever its
// listeners would do with a close request, and the loop ends once the pages' stored data has
// been written, which ends the process.
void framework_app_exit(const app_handle& app);

// The per-user application-data folder joined with the configuration's identifier
// (the XDG user data folder here).
std::string framework_app_data_dir(const app_handle& app);

// The configuration the application was built with.
const app_context& framework_app_context(const app_handle& app);

// ---------------------------------------------------------------------------------------------
// The task runtime: a shared thread pool, created on first use.

// A move-only task, so that a command's task can own its invocation.
class unique_task {
 public:
  unique_task() = default;
  template <class F>
  requires(std::invocable<F&> && !std::same_as<std::decay_t<F>, unique_task>) unique_task(F work)
      : work_(std::make_unique<holder<F>>(std::move(work))) {}
  void operator()() { work_->run(); }
  explicit operator bool() const { return work_ != nullptr; }

 private:
  struct runnable {
    virtual ~runnable() = default;
    virtual void run() = 0;
  };
  template <class F>
  struct holder final : runnable {
    explicit holder(F work) : work(std::move(work)) {}
    void run() override { work(); }
    F work;
  };
  std::unique_ptr<runnable> work_;
};

class task_runtime;
task_runtime& runtime_get();
void runtime_spawn(unique_task task);
// For a task that blocks on the network: it runs beside the runtime, never holding its workers.
void runtime_spawn_blocking(unique_task task);
// Leaving the program: from now on a task spawned is dropped unrun (releasing what it owned, so an
// invocation it held still settles), and runtime_stopping() tells the tasks that wait on the
// network to give up. Returns once every task already started or queued has ended.
void runtime_shutdown();
// Whether runtime_shutdown has begun; a long wait polls it and ends early.
bool runtime_stopping();

// ---------------------------------------------------------------------------------------------
// Internal, for managed state.
void framework_manage_state_any(framework_builder& builder, std::type_index type,
                                std::shared_ptr<void> value);
std::shared_ptr<void> framework_state_get_any(const app_handle& app, std::type_index type);

template <class T>
void framework_manage_state(framework_builder& builder, std::shared_ptr<T> value) {
  framework_manage_state_any(builder, std::type_index(typeid(T)), std::move(value));
}

template <class T>
std::shared_ptr<T> framework_state_get(const app_handle& app) {
  return std::static_pointer_cast<T>(framework_state_get_any(app, std::type_index(typeid(T))));
}

}  // namespace fw
