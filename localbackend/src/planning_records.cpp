/*
 * Stores and reads categories, tasks and schedules, and gives them their JSON form. Each SELECT
 * text is paired with a reader or writer that addresses columns by position, so the two must
 * change together. Lists are streamed straight into text, while single records go through the same
 * writers and are then parsed, so both forms have the same fields. A category's name is also
 * copied into its tasks' group_name and its free-standing schedules' type; insert_category,
 * rename_category and link_group keep those copies in line with the category id.
 */
#include "planning_records.h"

#include <algorithm>
#include <array>

#include "crypto.h"
#include "json_text.h"
#include "text.h"

namespace localbackend {
namespace {

category_row read_category(statement& q) {
  return {q.text(0), q.text(1), q.optional_text(2), q.integer(3) != 0, q.text(4), q.text(5)};
}

// The text ends in a space so that callers can append their WHERE clause directly; the two selects
// below do the same.
constexpr const char* category_columns =
    "SELECT id, name, color, is_default, created_at, updated_at FROM categories ";

// The left joins keep tasks that have no category or schedule: columns 12 and 13 (category) or 14
// to 19 (schedule) are then null. A task gives one row only while it has at most one schedule,
// which set_task_schedule ensures.
constexpr const char* task_select =
    "SELECT t.id, t.user_id, t.title, t.group_name, t.category_id, t.type, t.estimate, t.status, "
    "t.comment, t.conclusion_date, t.created_at, t.updated_at, c.name, c.color, "
    "s.id, s.start_ms, s.end_ms, s.category_id, s.created_at, s.updated_at "
    "FROM tasks t LEFT JOIN categories c ON c.id = t.category_id "
    "LEFT JOIN schedules s ON s.task_id = t.id ";

// A nested {id, name, color} of the category in columns `id`, `name`, `color`, when it is set.
void write_category_ref(json_text& out, statement& q, int id, int name, int color) {
  out.key("category");
  // A set id is not enough: if the join found no category row, the name is null and so is the
  // whole reference.
  if (q.is_null(id) || q.is_null(name)) {
    out.null();
    return;
  }
  out.begin_object()
      .key("color")
      .value(q.optional_text_view(color))
      .key("id")
      .value(q.text_view(id))
      .key("name")
      .value(q.text_view(name))
      .end_object();
}

// The positions are those of task_select. Keys are written in alphabetical order, as in the other
// writers here.
void write_task(json_text& out, statement& q) {
  out.begin_object();
  // A task without a category has no `category` key at all.
  if (!q.is_null(4) && !q.is_null(12)) write_category_ref(out, q, 4, 12, 13);
  out.key("categoryId").value(q.optional_text_view(4));
  out.key("comment").value(q.optional_text_view(8));
  out.key("conclusionDate").value(q.optional_text_view(9));
  out.key("createdAt").value(q.text_view(10));
  out.key("estimate").value(q.optional_integer(6));
  out.key("group").value(q.text_view(3));
  out.key("id").value(q.text_view(0));
  out.key("schedule");
  // A missing schedule is written as an explicit null, unlike a missing category, whose key is
  // left out.
  if (q.is_null(14)) {
    out.null();
  } else {
    out.begin_object()
        .key("categoryId")
        .value(q.optional_text_view(17))
        .key("createdAt")
        .value(q.text_view(18))
        .key("endDate")
        .value(iso_text(q.integer(16)).view())
        .key("id")
        .value(q.text_view(14))
        .key("startDate")
        .value(iso_text(q.integer(15)).view())
        .key("updatedAt")
        .value(q.text_view(19))
        .end_object();
  }
  out.key("status").value(q.text_view(7));
  out.key("title").value(q.text_view(2));
  out.key("type").value(q.text_view(5));
  out.key("updatedAt").value(q.text_view(11));
  out.key("userId").value(q.text_view(1));
  out.end_object();
}

// Every row of the query, as one list.
template <class Write>
std::string list_text(statement& q, Write write) {
  // The rows go from the statement into the text one by one, with no JSON document in between. A
  // query without rows gives an empty array.
  json_text out;
  out.begin_array();
  while (q.step()) write(out, q);
  out.end_array();
  return out.take();
}

// The first row of the query as a document, or null when there is none.
template <class Write>
json first_row_json(statement& q, Write write) {
  // The null document is how task_json and schedule_json report an id that is unknown or not the
  // user's.
  if (!q.step()) return nullptr;
  json_text out;
  write(out, q);
  return json::parse(out.take());
}

constexpr const char* schedule_select =
    "SELECT s.id, s.user_id, s.task_id, s.title, s.type, s.category_id, c.name, c.color, "
    "s.is_canceled, s.start_ms, s.end_ms, s.created_at, s.updated_at "
    "FROM schedules s LEFT JOIN categories c ON c.id = s.category_id ";

// The positions are those of schedule_select. Here the category key is always written, as null
// when there is none, where write_task omits it.
void write_schedule(json_text& out, statement& q) {
  out.begin_object();
  write_category_ref(out, q, 5, 6, 7);
  out.key("categoryId").value(q.optional_text_view(5));
  out.key("createdAt").value(q.text_view(11));
  out.key("endDate").value(iso_text(q.integer(10)).view());
  out.key("id").value(q.text_view(0));
  out.key("isCanceled").value(q.integer(8) != 0);
  out.key("startDate").value(iso_text(q.integer(9)).view());
  out.key("taskId").value(q.optional_text_view(2));
  out.key("title").value(q.optional_text_view(3));
  out.key("type").value(q.optional_text_view(4));
  out.key("updatedAt").value(q.text_view(12));
  out.key("userId").value(q.text_view(1));
  out.end_object();
}

}  // namespace

bool is_palette_color(std::string_view color) {
  static constexpr std::array<std::string_view, 10> palette{
      "blue", "green", "purple", "orange", "pink", "indigo", "teal", "red", "yellow", "cyan"};
  return std::find(palette.begin(), palette.end(), color) != palette.end();
}

// Sorting happens here because the order comes from compare_pt_br and not from SQL. The sort is
// stable, so names that compare equal keep the order in which the query gave them.
std::vector<category_row> user_categories(connection& db, const std::string& user_id) {
  auto q = db.prepare(std::string(category_columns) + "WHERE user_id = ?1");
  q.bind(1, user_id);
  std::vector<category_row> rows;
  while (q.step()) rows.push_back(read_category(q));
  std::stable_sort(rows.begin(), rows.end(), [](const category_row& a, const category_row& b) {
    return compare_pt_br(a.name, b.name) < 0;
  });
  return rows;
}

// Another user's category looks the same as a missing one, so the handlers also use this as their
// ownership check.
std::optional<category_row> category_by_id(connection& db, const std::string& user_id,
                                           const std::string& id) {
  auto q = db.prepare(std::string(category_columns) + "WHERE id = ?1 AND user_id = ?2");
  q.bind(1, id).bind(2, user_id);
  if (!q.step()) return std::nullopt;
  return read_category(q);
}

// Reads all the user's categories and compares folded names in turn, so the cost grows with their
// number. Only the wanted name is trimmed, so names must be stored already trimmed, as
// read_category_name leaves them.
std::optional<category_row> category_by_name(connection& db, const std::string& user_id,
                                             std::string_view name) {
  const std::string wanted = fold_case(trim(name));
  for (auto& row : user_categories(db, user_id)) {
    if (fold_case(row.name) == wanted) return row;
  }
  return std::nullopt;
}

// Takes the first match. New categories start with is_default 0, and update_category clears the
// other flags when it sets one, so at most one row is expected.
std::optional<category_row> default_category(connection& db, const std::string& user_id) {
  auto q = db.prepare(std::string(category_columns) + "WHERE user_id = ?1 AND is_default = 1");
  q.bind(1, user_id);
  if (!q.step()) return std::nullopt;
  return read_category(q);
}

namespace {

void write_category(json_text& out, const category_row& row, const std::string& user_id) {
  out.begin_object()
      .key("color")
      .value(row.color)
      .key("createdAt")
      .value(row.created_at)
      .key("id")
      .value(row.id)
      .key("isDefault")
      .value(row.is_default)
      .key("name")
      .value(row.name)
      .key("updatedAt")
      .value(row.updated_at)
      .key("userId")
      .value(user_id)
      .end_object();
}

}  // namespace

// The user id is passed separately because the row doesn't carry it.
json category_json(const category_row& row, const std::string& user_id) {
  json_text out;
  write_category(out, row, user_id);
  return json::parse(out.take());
}

std::string all_categories_text(connection& db, const std::string& user_id) {
  json_text out;
  out.begin_array();
  for (const auto& row : user_categories(db, user_id)) write_category(out, row, user_id);
  out.end_array();
  return out.take();
}

// Creates the category and then adopts what was waiting for it: the user's tasks without a
// category and free-standing schedules whose group or type folds to the same text as the name. The
// caller must have ruled out a name clash, as create_category does.
category_row insert_category(connection& db, const std::string& user_id, const std::string& name,
                             const std::optional<std::string>& color, millis now) {
  category_row row{new_uuid(), name, color, false, iso_from_ms(now), iso_from_ms(now)};
  db.prepare(
        "INSERT INTO categories (id, user_id, name, color, is_default, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, 0, ?5, ?5)")
      .bind(1, row.id)
      .bind(2, user_id)
      .bind(3, name)
      .bind(4, color)
      .bind(5, row.created_at)
      .run();

  const std::string folded = fold_case(name);
  std::vector<std::string> tasks;
  auto unlinked =
      db.prepare("SELECT id, group_name FROM tasks WHERE user_id = ?1 AND category_id IS NULL");
  unlinked.bind(1, user_id);
  // The ids are collected first and the updates run after the loop, because changing a table while
  // a SELECT is still stepping through it can affect which rows that SELECT returns.
  while (unlinked.step()) {
    if (fold_case(unlinked.text(1)) == folded) tasks.push_back(unlinked.text(0));
  }
  for (const auto& task_id : tasks) {
    // The group takes the category's exact spelling along with its id. Unlike a rename, this
    // adoption leaves updated_at as it was.
    db.prepare("UPDATE tasks SET category_id = ?2, group_name = ?3 WHERE id = ?1")
        .bind(1, task_id)
        .bind(2, row.id)
        .bind(3, name)
        .run();
    db.prepare("UPDATE schedules SET category_id = ?2 WHERE task_id = ?1")
        .bind(1, task_id)
        .bind(2, row.id)
        .run();
  }
  std::vector<std::string> events;
  // Schedules that belong to a task are left out, as the loop above has already updated them
  // through their task. Rows without a type have no name to compare.
  auto free_standing = db.prepare(
      "SELECT id, type FROM schedules WHERE user_id = ?1 AND task_id IS NULL "
      "AND category_id IS NULL AND type IS NOT NULL");
  free_standing.bind(1, user_id);
  while (free_standing.step()) {
    if (fold_case(free_standing.text(1)) == folded) events.push_back(free_standing.text(0));
  }
  for (const auto& schedule_id : events) {
    db.prepare("UPDATE schedules SET category_id = ?2, type = ?3 WHERE id = ?1")
        .bind(1, schedule_id)
        .bind(2, row.id)
        .bind(3, name)
        .run();
  }
  return row;
}

// Carries the new name to each place that holds a copy, all with one time stamp. It doesn't look
// for a clash itself; update_category does that before calling.
void rename_category(connection& db, const std::string& user_id, const std::string& id,
                     const std::string& name, millis now) {
  const std::string stamp = iso_from_ms(now);
  db.prepare("UPDATE categories SET name = ?3, updated_at = ?4 WHERE id = ?1 AND user_id = ?2")
      .bind(1, id)
      .bind(2, user_id)
      .bind(3, name)
      .bind(4, stamp)
      .run();
  db.prepare(
        "UPDATE tasks SET group_name = ?3, updated_at = ?4 WHERE category_id = ?1 AND user_id = ?2")
      .bind(1, id)
      .bind(2, user_id)
      .bind(3, name)
      .bind(4, stamp)
      .run();
  // A task's schedule is skipped because set_task_schedule stores no type for it; its name comes
  // from the task's group.
  db.prepare(
        "UPDATE schedules SET type = ?3, updated_at = ?4 "
        "WHERE category_id = ?1 AND user_id = ?2 AND task_id IS NULL")
      .bind(1, id)
      .bind(2, user_id)
      .bind(3, name)
      .bind(4, stamp)
      .run();
}

// Turns free text into the pair to store: the category's own spelling and id on a match, else the
// text unchanged and no id. Storing the result together keeps name and id consistent.
group_link link_group(connection& db, const std::string& user_id, const std::string& group) {
  if (auto category = category_by_name(db, user_id, group)) return {category->name, category->id};
  return {group, std::nullopt};
}

std::string insert_task(connection& db, const std::string& user_id, const new_task& task,
                        millis now) {
  const group_link link = link_group(db, user_id, task.group);
  const std::string id = new_uuid();
  // A task created as "Completed" gets the creation time as its conclusion date and other statuses
  // get null, in line with the rule in update_task_status.
  db.prepare(
        "INSERT INTO tasks (id, user_id, title, group_name, category_id, type, estimate, status, "
        "conclusion_date, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10)")
      .bind(1, id)
      .bind(2, user_id)
      .bind(3, task.title)
      .bind(4, link.group)
      .bind(5, link.category_id)
      .bind(6, task.type)
      .bind(7, task.estimate)
      .bind(8, task.status)
      .bind(9, task.status == "Completed" ? std::optional(iso_from_ms(now)) : std::nullopt)
      .bind(10, iso_from_ms(now))
      .run();
  return id;
}

// Being true only for the user's own task, this is what permits the later statements that filter
// by task id alone.
bool task_exists(connection& db, const std::string& user_id, const std::string& task_id) {
  auto q = db.prepare("SELECT 1 FROM tasks WHERE id = ?1 AND user_id = ?2");
  q.bind(1, task_id).bind(2, user_id);
  return q.step();
}

json task_json(connection& db, const std::string& user_id, const std::string& task_id) {
  auto q = db.prepare(std::string(task_select) + "WHERE t.id = ?1 AND t.user_id = ?2");
  q.bind(1, task_id).bind(2, user_id);
  return first_row_json(q, write_task);
}

std::string all_tasks_text(connection& db, const std::string& user_id) {
  // Tasks created in one request share the same created_at, so rowid decides among them: a batch
  // A, B, C is normally listed as C, B, A.
  auto q = db.prepare(std::string(task_select) +
                      "WHERE t.user_id = ?1 ORDER BY t.created_at DESC, t.rowid DESC");
  q.bind(1, user_id);
  return list_text(q, write_task);
}

std::string set_task_schedule(connection& db, const std::string& user_id,
                              const std::string& task_id, millis start, millis end, millis now) {
  // Deleting first keeps a task at one schedule. The replacement gets a new id, so the old
  // schedule's id is no longer found afterwards.
  db.prepare("DELETE FROM schedules WHERE task_id = ?1 AND user_id = ?2")
      .bind(1, task_id)
      .bind(2, user_id)
      .run();
  const std::string id = new_uuid();
  // The category is copied from the task row by the SELECT. If the task did not exist, nothing
  // would be inserted and an id would still be returned, so callers must check with task_exists
  // first.
  db.prepare(
        "INSERT INTO schedules (id, user_id, task_id, category_id, start_ms, end_ms, created_at, "
        "updated_at) SELECT ?1, ?2, ?3, category_id, ?4, ?5, ?6, ?6 FROM tasks WHERE id = ?3")
      .bind(1, id)
      .bind(2, user_id)
      .bind(3, task_id)
      .bind(4, start)
      .bind(5, end)
      .bind(6, iso_from_ms(now))
      .run();
  return id;
}

json schedule_json(connection& db, const std::string& user_id, const std::string& schedule_id) {
  auto q = db.prepare(std::string(schedule_select) + "WHERE s.id = ?1 AND s.user_id = ?2");
  q.bind(1, schedule_id).bind(2, user_id);
  return first_row_json(q, write_schedule);
}

std::string all_schedules_text(connection& db, const std::string& user_id) {
  // The earliest start comes first, and rowid gives schedules with equal starts a fixed order.
  auto q = db.prepare(std::string(schedule_select) +
                      "WHERE s.user_id = ?1 ORDER BY s.start_ms, s.rowid");
  q.bind(1, user_id);
  return list_text(q, write_schedule);
}

// Finds the schedules that overlap the window, where merely touching it doesn't count. For 100 to
// 200, a schedule from 50 to 100 is left out and one from 150 to 250 is returned with its full
// times, not cut to the window. Canceled ones are skipped, and the result has no promised order.
std::vector<interval> busy_schedules(connection& db, const std::string& user_id, millis from,
                                     millis to) {
  auto q = db.prepare(
      "SELECT start_ms, end_ms FROM schedules WHERE user_id = ?1 AND is_canceled = 0 "
      "AND start_ms < ?3 AND end_ms > ?2");
  q.bind(1, user_id).bind(2, from).bind(3, to);
  std::vector<interval> out;
  while (q.step()) out.push_back({q.integer(0), q.integer(1)});
  return out;
}

}  // namespace localbackend
