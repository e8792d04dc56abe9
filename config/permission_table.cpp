#include "permission_table.h"

#include <initializer_list>
#include <string_view>

namespace velunta::config {
namespace {

void grant(fw::permission_table& table, std::initializer_list<std::string_view> operations,
           std::initializer_list<std::string_view> windows) {
  for (const auto operation : operations) {
    auto& grants = table.operations[std::string(operation)];
    for (const auto window : windows) {
      grants.push_back({fw::window_pattern::compile(window), true});
    }
  }
}

}  // namespace

fw::permission_table build_permission_table() {
  fw::permission_table table;
  grant(table, {"event.emit", "event.emit_to", "event.listen", "event.unlisten"},
        {"main", "task-window"});
  grant(table, {"window.start_dragging", "window.toggle_maximize"}, {"main", "task-window"});
  grant(table, {"notification.permission_state", "notification.request_permission"},
        {"main", "task-window"});
  grant(table, {"updater.check", "updater.download", "updater.install",
                "updater.download_and_install"},
        {"main"});
  grant(table, {"process.restart"}, {"main"});
  return table;
}

}  // namespace velunta::config
