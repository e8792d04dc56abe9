/*
 * Lists the operations that pages may call and turns the list into the table the framework
 * consults. permission_groups keeps the operations in groups, each with its windows, and
 * build_permission_table flattens them into one entry per operation name, holding a compiled
 * pattern for each window. build_context stores the table in the context, where
 * application::run_operation checks it before an operation runs.
 */
#include "permission_table.h"

#include <string>

namespace velunta::config {
namespace {

// These repeat the labels set in window_list.h. A label renamed there must be renamed here too, or
// the grants no longer name that window. The groups copy both vectors when permission_groups is
// first called, so that call must not come from another file's static initialiser, which could run
// before these are filled.
const std::vector<std::string_view> both_windows = {"main", "task-window"};
const std::vector<std::string_view> main_window_only = {"main"};

}  // namespace

// Each window gets the framework's default set of every core module and of the notification
// plugin; only the main window may update the program, restart it, or start its page afresh.
// Nothing shows, hides, moves, resizes or re-titles a window here: the focus window is driven by
// the system's own commands.
const std::vector<permission_group>& permission_groups() {
  // Built on the first call and shared by reference afterwards; the language lets one thread
  // initialise it while others wait. The part of a name before the dot is the module that
  // run_operation looks up: "tray.set_icon" goes to the plugin whose module is "tray", while
  // "event" and "window" are handled by the application itself. Listing a name grants it but does
  // not supply it: one that its module does not handle is still answered as not found.
  static const std::vector<permission_group> groups = {
      {"application information",
       {"app.name", "app.version", "app.identifier", "app.bundle_kind", "app.framework_version",
        "app.supports_multiple_windows", "app.add_listener", "app.remove_listener"},
       both_windows},
      {"events", {"event.emit", "event.emit_to", "event.listen", "event.unlisten"}, both_windows},
      {"images",
       {"image.from_bytes", "image.from_path", "image.from_pixels", "image.pixels", "image.size"},
       both_windows},
      {"menus",
       {"menu.create",
        "menu.create_default",
        "menu.get",
        "menu.append",
        "menu.prepend",
        "menu.insert",
        "menu.remove",
        "menu.remove_at",
        "menu.items",
        "menu.popup",
        "menu.set_as_app_menu",
        "menu.set_as_window_menu",
        "menu.set_as_help_menu",
        "menu.set_as_window_list_menu",
        "menu.item_text",
        "menu.set_item_text",
        "menu.item_enabled",
        "menu.set_item_enabled",
        "menu.item_checked",
        "menu.set_item_checked",
        "menu.set_item_accelerator",
        "menu.set_item_icon"},
       both_windows},
      {"notifications",
       {"notification.show", "notification.notify", "notification.batch", "notification.cancel",
        "notification.list_pending", "notification.list_active", "notification.remove_active",
        "notification.check_permission", "notification.is_permission_granted",
        "notification.request_permission", "notification.permission_state",
        "notification.create_channel", "notification.delete_channel", "notification.list_channels",
        "notification.register_action_types", "notification.register_listener"},
       both_windows},
      {"paths",
       {"path.resolve", "path.resolve_directory", "path.join", "path.normalize", "path.basename",
        "path.dirname", "path.extension", "path.is_absolute"},
       both_windows},
      {"resources", {"resource.release"}, both_windows},
      // The left-click setting is offered under its current and its older name.
      {"tray",
       {"tray.create", "tray.get_by_id", "tray.remove_by_id", "tray.set_icon",
        "tray.set_icon_as_template", "tray.set_menu", "tray.set_title", "tray.set_tooltip",
        "tray.set_visible", "tray.set_menu_on_left_click", "tray.set_show_menu_on_left_click",
        "tray.set_temp_dir"},
       both_windows},
      {"web views",
       {"webview.list", "webview.position", "webview.size", "webview.toggle_devtools"},
       both_windows},
      {"window queries",
       {"window.list",
        "window.title",
        "window.theme",
        "window.scale_factor",
        "window.inner_position",
        "window.outer_position",
        "window.inner_size",
        "window.outer_size",
        "window.is_fullscreen",
        "window.is_minimized",
        "window.is_maximized",
        "window.is_focused",
        "window.is_decorated",
        "window.is_resizable",
        "window.is_maximizable",
        "window.is_minimizable",
        "window.is_closable",
        "window.is_visible",
        "window.is_enabled",
        "window.is_always_on_top",
        "window.current_monitor",
        "window.primary_monitor",
        "window.available_monitors",
        "window.monitor_from_point",
        "window.cursor_position",
        "window.activity_name",
        "window.scene_identifier",
        "window.toggle_maximize"},
       both_windows},
      {"window drag", {"window.start_dragging"}, both_windows},
      {"update",
       {"updater.check", "updater.download", "updater.install", "updater.download_and_install"},
       main_window_only},
      {"process", {"process.restart"}, main_window_only},
      {"page renewal", {"window.renew_page"}, main_window_only},
  };
  return groups;
}

// For example, "updater.check" ends up with one grant, for main, and "app.name" with two, for main
// and then task-window.
fw::permission_table build_permission_table() {
  fw::permission_table table;
  for (const auto& group : permission_groups()) {
    for (const auto operation : group.operations) {
      // The entry is made when an operation is first named. If a second group named the same
      // operation, its windows would be added to the entry, not replace it.
      auto& grants = table.operations[std::string(operation)];
      for (const auto window : group.windows) {
        // The name is compiled once here, so the table already holds patterns when calls are
        // checked.
        grants.push_back({fw::window_pattern::compile(window), /*local_only=*/true});
      }
    }
  }
  return table;
}

}  // namespace velunta::config
