#pragma once
// The backend-independent core of one application: configuration, managed state, the command
// handler and plugins, the windows that exist, their event listeners and the page event bus.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "backend.h"
#include "event_bus.h"
#include "framework/builder.h"
#include "framework/invocation.h"
#include "framework/plugin.h"
#include "framework/windows.h"

namespace fw {

struct framework_builder::parts {
  command_handler handler;
  std::vector<std::unique_ptr<plugin>> plugins;
  setup_hook setup;
  std::unique_ptr<backend> chosen;
  std::map<std::type_index, std::shared_ptr<void>> states;
};

class application : public std::enable_shared_from_this<application> {
 public:
  application(framework_builder::parts parts, app_context context);
  application(const application&) = delete;
  application& operator=(const application&) = delete;

  const app_context& context() const { return context_; }
  backend& window_system() { return *backend_; }
  std::shared_ptr<void> state(std::type_index type) const;
  const std::vector<std::unique_ptr<plugin>>& plugins() const { return plugins_; }

  // Initialises the plugins, then runs the backend's loop on the calling thread.
  status run();
  // Called by the backend on the loop's first turn: creates the windows, calls the setup hook.
  status first_turn();

  // A page posted `message` from the window `label`. `trusted` tells whether it came from the
  // main frame of a page of the asset origin. `deliver` carries the one answer back (it is
  // always called on the UI thread). UI thread.
  void on_page_message(const std::string& label, bool trusted, nlohmann::json message,
                       reply_channel::sink deliver);
  // The page of `label` was replaced (navigation, reload): its listeners are gone. UI thread.
  void on_page_reset(const std::string& label);
  // Runs the window's listeners; true when one of them prevented the close. UI thread.
  bool on_close_requested(const std::string& label);
  void on_window_event(const std::string& label, window_event_kind kind);
  void on_window_destroyed(const std::string& label);

  bool has_window(const std::string& label) const;
  void add_listener(const std::string& label, window_event_listener listener);

  // Runs `work` on the UI thread (at once when already there); false when the loop is gone.
  bool run_on_ui(std::function<void()> work);

 private:
  void dispatch(invocation call);
  void run_operation(invocation call);
  void run_core_operation(invocation& call);
  plugin* plugin_for(const std::string& module) const;
  reply_channel::sink posting_sink(reply_channel::sink deliver);

  app_context context_;
  command_handler handler_;
  std::vector<std::unique_ptr<plugin>> plugins_;
  setup_hook setup_;
  std::unique_ptr<backend> backend_;
  std::map<std::type_index, std::shared_ptr<void>> states_;

  mutable std::mutex windows_mutex_;
  std::set<std::string> windows_;
  std::map<std::string, std::vector<window_event_listener>> listeners_;

  event_bus events_;  // UI thread only
};

}  // namespace fw

namespace fw {

// Builds the application from the builder; the builder must name its backend.
result<std::shared_ptr<application>> assemble_application(framework_builder builder,
                                                          app_context context);

}  // namespace fw
