/*
 * Pins down which operations the pages of the main and task-window windows may call. The groups
 * are checked by size and windows, then the table built from them is checked operation by
 * operation through fw::permission_allows. Some tests name operations that must be refused, and
 * one walks the whole table with windows and origins that must get nothing. Adding or moving an
 * operation changes the counts, so they have to change with it.
 */
#include "permission_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using velunta::config::build_permission_table;
using velunta::config::permission_groups;

// The table is built on the first call and kept for the later ones. By default the page counts as
// local, so only tests about remote pages pass false.
bool allows(std::string_view operation, std::string_view window, bool local = true) {
  static const auto table = build_permission_table();
  return fw::permission_allows(table, operation, window, local);
}

TEST(PermissionTable, GroupsHoldTheirOperationsForTheirWindows) {
  // Each pair holds the number of operations in the group and whether both windows have it; false
  // stands for the main window alone.
  const std::map<std::string_view, std::pair<std::size_t, bool>> expected = {
      {"application information", {8, true}},
      {"events", {4, true}},
      {"images", {5, true}},
      {"menus", {22, true}},
      {"notifications", {16, true}},
      {"paths", {8, true}},
      {"resources", {1, true}},
      {"tray", {12, true}},
      {"web views", {4, true}},
      {"window queries", {28, true}},
      {"window drag", {1, true}},
      {"update", {4, false}},
      {"process", {1, false}},
      {"page renewal", {1, false}},
  };
  std::map<std::string_view, std::pair<std::size_t, bool>> actual;
  for (const auto& group : permission_groups()) {
    actual[group.name] = {group.operations.size(),
                          group.windows == std::vector<std::string_view>{"main", "task-window"}};
    // The flag only says that the list is not the pair of windows. This check makes sure that it
    // is then exactly main and not some other list.
    if (group.windows != std::vector<std::string_view>{"main", "task-window"}) {
      EXPECT_EQ(group.windows, std::vector<std::string_view>{"main"}) << group.name;
    }
  }
  // Comparing whole maps also catches a group that is missing, new or renamed.
  EXPECT_EQ(actual, expected);

  const auto table = build_permission_table();
  std::size_t both = 0, main_only = 0;
  for (const auto& [operation, grants] : table.operations) {
    const bool in_main = fw::permission_allows(table, operation, "main", true);
    const bool in_focus = fw::permission_allows(table, operation, "task-window", true);
    EXPECT_TRUE(in_main) << operation;
    // One grant per window: two where task-window is allowed, otherwise one. A repeated grant, or
    // one for a third window, would make the number too high.
    EXPECT_EQ(grants.size(), in_focus ? 2u : 1u) << operation;
    (in_focus ? both : main_only)++;
  }
  // These are the group sizes above added up: the eleven shared groups make 109, and 4 + 1 + 1
  // makes 6.
  EXPECT_EQ(both, 109u);
  EXPECT_EQ(main_only, 6u);
}

// Every name is also asked for in the main window, where it must be allowed. A misspelt operation
// would be refused there too, so the refusals below cannot pass by mistake.
TEST(PermissionTable, FocusWindowMayUseEventsDragAndNotificationsButNotUpdatesOrRenewal) {
  for (const char* allowed :
       {"event.emit", "event.listen", "event.unlisten", "window.start_dragging",
        "window.toggle_maximize", "notification.permission_state",
        "notification.request_permission", "notification.notify"}) {
    EXPECT_TRUE(allows(allowed, "task-window")) << allowed;
    EXPECT_TRUE(allows(allowed, "main")) << allowed;
  }
  for (const char* refused : {"updater.check", "updater.download", "updater.install",
                              "updater.download_and_install", "process.restart",
                              "window.renew_page"}) {
    EXPECT_FALSE(allows(refused, "task-window")) << refused;
    EXPECT_TRUE(allows(refused, "main")) << refused;
  }
}

// Having other window operations, such as dragging, must not bring these along. They are refused
// in both windows, even for local pages.
TEST(PermissionTable, NoWindowIsControlledThroughTheFramework) {
  for (const char* operation : {"window.show",
                                "window.hide",
                                "window.close",
                                "window.destroy",
                                "window.set_size",
                                "window.set_min_size",
                                "window.set_max_size",
                                "window.set_position",
                                "window.set_title",
                                "window.maximize",
                                "window.minimize",
                                "window.set_focus",
                                "window.set_always_on_top",
                                "window.create",
                                "webview.create",
                                "process.exit",
                                "shell.open",
                                "fs.read_file",
                                "dialog.open",
                                "clipboard.write_text",
                                "http.fetch"}) {
    for (const char* window : {"main", "task-window"}) {
      EXPECT_FALSE(allows(operation, window)) << operation << " in " << window;
    }
  }
}

// Walks the built table instead of a fixed list, so new operations are covered as they are added.
// "main2" shows that window names must match whole and not by their beginning, and the empty name
// shows that it does not stand for every window.
TEST(PermissionTable, NothingForOtherWindowsOrRemotePages) {
  for (const auto& [operation, grants] : build_permission_table().operations) {
    EXPECT_FALSE(allows(operation, "main", /*local=*/false)) << operation;
    EXPECT_FALSE(allows(operation, "task-window", /*local=*/false)) << operation;
    EXPECT_FALSE(allows(operation, "main2")) << operation;
    EXPECT_FALSE(allows(operation, "")) << operation;
  }
}

}  // namespace
