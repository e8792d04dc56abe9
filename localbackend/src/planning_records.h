#pragma once
// Tasks, schedules and categories as stored and as answered, with the rules that keep a task's
// `group` and `categoryId` in step. Every function works inside the caller's transaction and is
// scoped to one user.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http_json.h"
#include "instant.h"
#include "sqlite.h"

namespace localbackend {

bool is_palette_color(std::string_view color);

struct category_row {
  std::string id;
  std::string name;
  std::optional<std::string> color;
  bool is_default = false;
  std::string created_at;
  std::string updated_at;
};

std::vector<category_row> user_categories(connection& db,
                                          const std::string& user_id);  // pt-BR order
std::optional<category_row> category_by_id(connection& db, const std::string& user_id,
                                           const std::string& id);
std::optional<category_row> category_by_name(connection& db, const std::string& user_id,
                                             std::string_view name);  // ignoring case
std::optional<category_row> default_category(connection& db, const std::string& user_id);
json category_json(const category_row& row, const std::string& user_id);
// Every category of the user as the text sent, in pt-BR order.
std::string all_categories_text(connection& db, const std::string& user_id);
// Creates the category and links the tasks and free-standing schedules that already name it.
category_row insert_category(connection& db, const std::string& user_id, const std::string& name,
                             const std::optional<std::string>& color, millis now);
// Renames the category and every task group and free-standing schedule type that follows it.
void rename_category(connection& db, const std::string& user_id, const std::string& id,
                     const std::string& name, millis now);

// The category a group names (ignoring case): the task then carries the category's spelling.
struct group_link {
  std::string group;
  std::optional<std::string> category_id;
};
group_link link_group(connection& db, const std::string& user_id, const std::string& group);

struct new_task {
  std::string title;
  std::string group;
  std::string type = "standard";
  std::optional<std::int64_t> estimate;
  std::string status = "ToDo";
};
std::string insert_task(connection& db, const std::string& user_id, const new_task& task,
                        millis now);
bool task_exists(connection& db, const std::string& user_id, const std::string& task_id);
json task_json(connection& db, const std::string& user_id, const std::string& task_id);
// The whole list as the text sent, newest first.
std::string all_tasks_text(connection& db, const std::string& user_id);

// Gives the task its one schedule, replacing the one it had; answers the schedule's id.
std::string set_task_schedule(connection& db, const std::string& user_id,
                              const std::string& task_id, millis start, millis end, millis now);
json schedule_json(connection& db, const std::string& user_id, const std::string& schedule_id);
std::string all_schedules_text(connection& db, const std::string& user_id);  // by start

struct interval {
  millis start;
  millis end;
};
// The user's schedules (not cancelled) that overlap [from, to).
std::vector<interval> busy_schedules(connection& db, const std::string& user_id, millis from,
                                     millis to);

}  // namespace localbackend
