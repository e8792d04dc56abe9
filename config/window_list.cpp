#include "window_list.h"

#include "config/identity.h"

namespace velunta::config {
namespace {

// Every field is written out, so nothing depends on the framework's defaults. The framework
// reads all of them but maximizable, minimizable, shadow, contentProtected, dragDropEnabled,
// titleBarStyle and hiddenTitle, which are kept as configured and change nothing here.
fw::window_settings main_window() {
  fw::window_settings w;
  w.label = std::string(main_window_label);
  w.url = "index.html";
  w.title = std::string(product_name);
  w.width = 800;
  w.height = 600;
  w.minWidth = std::nullopt;
  w.minHeight = std::nullopt;
  w.maxWidth = std::nullopt;
  w.maxHeight = std::nullopt;
  w.x = std::nullopt;
  w.y = std::nullopt;
  w.center = false;
  w.create = true;
  w.visible = true;
  w.focus = true;
  w.focusable = true;
  w.maximized = true;
  w.fullscreen = false;
  w.resizable = true;
  w.maximizable = true;
  w.minimizable = true;
  w.closable = true;
  w.decorations = true;
  w.transparent = false;
  w.shadow = true;
  w.alwaysOnTop = false;
  w.alwaysOnBottom = false;
  w.skipTaskbar = false;
  w.visibleOnAllWorkspaces = false;
  w.contentProtected = false;
  // Kept as configured, but this framework does not read it: in every window drag data (tasks
  // dragged onto the grid) reaches the page whatever the value.
  w.dragDropEnabled = false;
  w.titleBarStyle = fw::title_bar_style::overlay;
  w.hiddenTitle = true;
  return w;
}

// A small frameless panel floating above everything while a task is timed; hidden until opened.
fw::window_settings task_window() {
  fw::window_settings w;
  w.label = std::string(task_window_label);
  w.url = "/task-window";
  w.title = "Tarefa Ativa";
  w.width = 260;
  w.height = 400;
  w.minWidth = 260;
  w.minHeight = 120;
  w.maxWidth = std::nullopt;
  w.maxHeight = std::nullopt;
  w.x = std::nullopt;
  w.y = std::nullopt;
  w.center = false;
  w.create = true;
  w.visible = false;
  w.focus = true;
  w.focusable = true;
  w.maximized = false;
  w.fullscreen = false;
  w.resizable = false;
  w.maximizable = false;
  w.minimizable = true;
  w.closable = true;
  w.decorations = false;
  w.transparent = true;
  w.shadow = true;
  w.alwaysOnTop = true;
  w.alwaysOnBottom = false;
  w.skipTaskbar = true;
  w.visibleOnAllWorkspaces = false;
  w.contentProtected = false;
  w.dragDropEnabled = true;
  w.titleBarStyle = fw::title_bar_style::visible;
  w.hiddenTitle = false;
  return w;
}

}  // namespace

std::vector<fw::window_settings> window_list() { return {main_window(), task_window()}; }

}  // namespace velunta::config
