#pragma once
// The window system behind the framework. The core owns one backend per application; every
// method except post and on_ui_thread runs on the UI thread only.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/app_context.h"
#include "framework/result.h"
#include "framework/windows.h"

namespace fw {

class application;

class backend {
 public:
  virtual ~backend() = default;

  // Runs the event loop on the calling thread, which becomes the UI thread. On the loop's first
  // turn it calls app.first_turn(); a failure there ends the loop and is returned. The loop
  // ends when its last window has been destroyed.
  virtual status run(application& app) = 0;
  // Queues work for the UI thread; false once the loop is gone (the work is dropped).
  virtual bool post(std::function<void()> work) = 0;
  virtual bool on_ui_thread() const = 0;

  virtual status create_window(const window_settings& settings) = 0;
  // Operations on a window that no longer exists do nothing.
  virtual void show(const std::string& label) = 0;
  virtual void hide(const std::string& label) = 0;
  virtual void focus(const std::string& label) = 0;
  virtual void set_size(const std::string& label, logical_size size) = 0;
  virtual void set_min_size(const std::string& label, std::optional<logical_size> size) = 0;
  virtual void set_max_size(const std::string& label, std::optional<logical_size> size) = 0;
  virtual bool is_visible(const std::string& label) = 0;
  virtual void start_dragging(const std::string& label) = 0;
  virtual void toggle_maximize(const std::string& label) = 0;
  // Loads the window's own page again in a new engine process, which holds nothing of what the
  // page before it held; the page before stays in view, unheard, until the new one has drawn.
  // Asked again while a renewal is under way, it does nothing.
  virtual void renew_page(const std::string& label) = 0;
  // Hands a message (an event or a channel message) to the page of the window.
  virtual void deliver(const std::string& label, const nlohmann::json& message) = 0;
  // Destroys every window without asking its listeners, so that the loop ends.
  virtual void destroy_all_windows() = 0;
};

}  // namespace fw
