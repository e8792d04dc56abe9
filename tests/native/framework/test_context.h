/*
 * Builds the app context the framework tests start from: main visible, side hidden, and
 * permissions that differ between them. Each call returns a fresh context, so a test can change
 * its own before starting.
 */
#pragma once
// A configuration of two windows like the planner's, for the framework's own tests.

#include "framework/app_context.h"

namespace fw::testing {

inline window_settings window(std::string label, bool visible) {
  window_settings settings;
  settings.label = std::move(label);
  settings.url = "index.html";
  settings.visible = visible;
  return settings;
}

inline app_context two_windows() {
  app_context context;
  context.identifier = "com.example.framework-tests";
  context.windows = {window("main", true), window("side", false)};
  // Index 1 is side. Tests check the 260 and 120 set here.
  context.windows[1].width = 260;
  context.windows[1].height = 400;
  context.windows[1].minWidth = 260;
  context.windows[1].minHeight = 120;
  for (const char* operation : {"event.listen", "event.unlisten", "event.emit"}) {
    for (const char* label : {"main", "side"}) {
      context.permissions.operations[operation].push_back({window_pattern::compile(label), true});
    }
  }
  for (const char* operation : {"window.toggle_maximize", "window.renew_page"}) {
    // side gets no entry for these, which the tests of refused operations rely on.
    context.permissions.operations[operation].push_back({window_pattern::compile("main"), true});
  }
  return context;
}

}  // namespace fw::testing
