/*
 * Answers the HTTP requests that list, create, change and delete a user's tasks, schedules and
 * categories. Each handler gets a user_request with the database connection, the user's id and the
 * request time. Handlers that take a body read it field by field through helpers whose failures
 * become replies, and they finish these checks before their first write, so a refused request
 * stores nothing. Writes go through SQL here or through the planning_records functions, which also
 * build the JSON for the answers. Tasks and free-standing schedules keep a copy of their
 * category's name beside its id, so changes to either must keep the two in step.
 */
#include "planning.h"

#include "crypto.h"
#include "planning_records.h"
#include "routes.h"
#include "task_fields.h"
#include "text.h"

namespace localbackend {
namespace {

constexpr const char* task_not_found = "Tarefa não encontrada.";
constexpr const char* schedule_not_found = "Agendamento não encontrado.";
constexpr const char* category_not_found = "Categoria não encontrada.";
constexpr const char* ends_before_start = "O fim do agendamento deve ser depois do início.";
constexpr const char* name_clash = "Já existe uma categoria com esse nome.";
// The refusal text in create_tasks spells out 200, so the two must change together.
constexpr size_t max_tasks_per_request = 200;

// The match is exact, including case. "Completed" is also spelled out in update_task_status's SQL
// and in insert_task, which set the conclusion date by it.
bool is_task_status(const std::string& status) {
  return status == "ToDo" || status == "InProgress" || status == "Completed";
}

// Has three outcomes: a failure, a cleaned title, or success with no value when the title is
// absent and not required. With required set, a success always holds a title, which is why
// create_tasks can dereference it unchecked. Emptiness is tested after cleaning, so a title that
// cleaning reduces to nothing is refused too.
fw::result<std::optional<std::string>> read_title(const json& in, bool required) {
  auto title = read_text(in, "title", nullable::no);
  if (!title) return title.failure();
  if (!title.value().value) {
    if (required) return missing_field("title");
    return std::optional<std::string>{};
  }
  auto clean = clean_title(*title.value().value);
  if (!clean) return clean.failure();
  if (clean.value().empty()) return fw::error{"O título não pode ficar vazio."};
  return std::optional<std::string>(std::move(clean.value()));
}

// Returns the whole field and not just the number, because update_task must tell an absent
// estimate (keep the old one) from a null one (clear it).
fw::result<field<std::int64_t>> read_estimate(const json& in) {
  auto estimate = read_integer(in, "estimate", nullable::yes);
  if (!estimate) return estimate;
  if (auto valid = check_estimate(estimate.value().value); !valid) return valid.failure();
  return estimate;
}

// Cleans the group in place when one was sent and passes an absent one through. Unlike read_title,
// it has no emptiness check of its own.
fw::result<field<std::string>> read_group(const json& in) {
  auto group = read_text(in, "group", nullable::no);
  if (!group) return group;
  if (group.value().value) {
    auto clean = clean_group(*group.value().value);
    if (!clean) return clean.failure();
    group.value().value = std::move(clean.value());
  }
  return group;
}

// --- Tasks ---------------------------------------------------------------------------------

reply create_tasks(user_request& r) {
  auto body = read_object(r.http, {"tasks"});
  if (!body.object) return body.failure;
  const auto it = body.object->find("tasks");
  if (it == body.object->end()) return bad_request(missing_field("tasks"));
  if (!it->is_array()) return fail(400, "O campo \"tasks\" deve ser uma lista.");
  if (it->size() > max_tasks_per_request) {
    return fail(400, "No máximo 200 tarefas por requisição.");
  }
  // The list is handled in two passes: every item is read and checked here before the first insert
  // below. If the third of five tasks is bad, the first two are not stored either.
  std::vector<new_task> tasks;
  for (const auto& item : *it) {
    if (!item.is_object()) return fail(400, "Cada tarefa deve ser um objeto.");
    // Keys are checked before values, so a misspelt key is refused by name and not silently
    // ignored.
    for (const auto& [key, value] : item.items()) {
      if (key != "title" && key != "group" && key != "type" && key != "estimate" &&
          key != "status") {
        return fail(400, "Campo não permitido em uma tarefa: \"" + key + "\".");
      }
    }
    new_task task;
    auto title = read_title(item, true);
    if (!title) return bad_request(title.failure());
    task.title = *title.value();
    auto group = read_group(item);
    if (!group) return bad_request(group.failure());
    // An absent group becomes empty text, and insert_task later looks that up like any other group
    // name.
    task.group = group.value().value.value_or("");
    auto type = read_text(item, "type", nullable::no);
    if (!type) return bad_request(type.failure());
    task.type = type.value().value.value_or("standard");
    if (auto valid = check_task_type(task.type); !valid) return bad_request(valid.failure());
    auto estimate = read_estimate(item);
    if (!estimate) return bad_request(estimate.failure());
    task.estimate = estimate.value().value;
    auto status = read_text(item, "status", nullable::no);
    if (!status) return bad_request(status.failure());
    task.status = status.value().value.value_or("ToDo");
    if (!is_task_status(task.status)) return fail(400, "Status de tarefa inválido.");
    tasks.push_back(std::move(task));
  }
  json answer = json::array();
  // Each task is read back after its insert, so the answer shows the generated id and the group
  // name as linked to a category. The answer keeps the order of the request, and an empty request
  // list gives an empty array.
  for (const auto& task : tasks) {
    answer.push_back(task_json(r.db, r.user_id, insert_task(r.db, r.user_id, task, r.now)));
  }
  return created(std::move(answer));
}

reply list_tasks(user_request& r) { return ok_text(all_tasks_text(r.db, r.user_id)); }

// The id is checked before the body, so an unknown task gives 404 even when the body is bad. That
// check also covers ownership: the UPDATE below filters by id alone and relies on it.
reply update_task_status(user_request& r) {
  const std::string id = path_id(r.http);
  if (!task_exists(r.db, r.user_id, id)) return fail(404, task_not_found);
  auto body = read_object(r.http, {"status"});
  if (!body.object) return body.failure;
  auto status = read_text(*body.object, "status", nullable::no);
  if (!status) return bad_request(status.failure());
  if (!status.value().value) return bad_request(missing_field("status"));
  const std::string& value = *status.value().value;
  if (!is_task_status(value)) return fail(400, "Status de tarefa inválido.");
  // A completed task keeps the moment it was first completed; leaving "Completed" clears it.
  r.db.prepare(
          "UPDATE tasks SET status = ?2, updated_at = ?3, conclusion_date = CASE "
          "WHEN ?2 = 'Completed' THEN COALESCE(conclusion_date, ?3) ELSE NULL END WHERE id = ?1")
      .bind(1, id)
      .bind(2, value)
      .bind(3, iso_from_ms(r.now))
      .run();
  json task = task_json(r.db, r.user_id, id);
  // The page reads `estimate` here as a number or absent, never null.
  if (task["estimate"].is_null()) task.erase("estimate");
  return ok(std::move(task));
}

// Changes only the fields that were sent. As in update_task_status, task_exists is the ownership
// check for the UPDATE statements, which match on the task id alone.
reply update_task(user_request& r) {
  const std::string id = path_id(r.http);
  if (!task_exists(r.db, r.user_id, id)) return fail(404, task_not_found);
  auto body = read_object(r.http, {"title", "group", "categoryId", "estimate", "type"});
  if (!body.object) return body.failure;
  const json& in = *body.object;
  auto title = read_title(in, false);
  if (!title) return bad_request(title.failure());
  auto group = read_group(in);
  if (!group) return bad_request(group.failure());
  auto category_id = read_text(in, "categoryId", nullable::yes);
  if (!category_id) return bad_request(category_id.failure());
  auto estimate = read_estimate(in);
  if (!estimate) return bad_request(estimate.failure());
  auto type = read_text(in, "type", nullable::no);
  if (!type) return bad_request(type.failure());
  if (type.value().value) {
    if (auto valid = check_task_type(*type.value().value); !valid)
      return bad_request(valid.failure());
  }

  // The link follows the category when one is named, else the group's name.
  std::optional<group_link> link;
  // A named category wins over a group sent with it: the group text is then ignored and the
  // category's own name is stored. When neither field is sent, link stays empty and the stored
  // pair is left alone.
  if (category_id.value().value) {
    const auto category = category_by_id(r.db, r.user_id, *category_id.value().value);
    if (!category) return fail(404, category_not_found);
    link = group_link{category->name, category->id};
  } else if (group.value().value) {
    link = link_group(r.db, r.user_id, *group.value().value);
  } else if (category_id.value().is_null()) {
    // For a null categoryId without a group, the stored group name is looked up again, so the task
    // is linked if a category carries that name and unlinked otherwise.
    const json current = task_json(r.db, r.user_id, id);
    link = link_group(r.db, r.user_id, current["group"].get<std::string>());
  }
  const std::string stamp = iso_from_ms(r.now);
  // An absent title or type binds null, and COALESCE then keeps the old value. That can't work for
  // the estimate, where null is a legal new value, so ?4 says whether it was sent: {"estimate":
  // null} clears the column, while a body without the key keeps it.
  r.db.prepare(
          "UPDATE tasks SET title = COALESCE(?2, title), type = COALESCE(?3, type), "
          "estimate = CASE WHEN ?4 THEN ?5 ELSE estimate END, updated_at = ?6 WHERE id = ?1")
      .bind(1, id)
      .bind(2, title.value())
      .bind(3, type.value().value)
      .bind(4, estimate.value().present)
      .bind(5, estimate.value().value)
      .bind(6, stamp)
      .run();
  if (link) {
    r.db.prepare("UPDATE tasks SET group_name = ?2, category_id = ?3 WHERE id = ?1")
        .bind(1, id)
        .bind(2, link->group)
        .bind(3, link->category_id)
        .run();
    // A task's schedule holds its own copy of the category id, so it has to follow the task. For a
    // task without a schedule this matches no row.
    r.db.prepare("UPDATE schedules SET category_id = ?2, updated_at = ?3 WHERE task_id = ?1")
        .bind(1, id)
        .bind(2, link->category_id)
        .bind(3, stamp)
        .run();
  }
  return ok(task_json(r.db, r.user_id, id));
}

// Existence and ownership are tested by the DELETE itself: no removed row means 404, whether the
// id is unknown or belongs to another user.
reply delete_task(user_request& r) {
  // The task's schedule goes with it (the schema cascades).
  const int removed = r.db.prepare("DELETE FROM tasks WHERE id = ?1 AND user_id = ?2")
                          .bind(1, path_id(r.http))
                          .bind(2, r.user_id)
                          .run();
  return removed ? no_content() : fail(404, task_not_found);
}

// --- Schedules -----------------------------------------------------------------------------

reply create_schedule(user_request& r) {
  auto body = read_object(r.http, {"startTime", "endTime", "taskId", "title", "type"});
  if (!body.object) return body.failure;
  const json& in = *body.object;
  auto start = read_instant(in, "startTime", nullable::no);
  if (!start) return bad_request(start.failure());
  auto end = read_instant(in, "endTime", nullable::no);
  if (!end) return bad_request(end.failure());
  // Absence is reported only after both times have been parsed, so a malformed endTime is reported
  // ahead of a missing startTime.
  if (!start.value()) return bad_request(missing_field("startTime"));
  if (!end.value()) return bad_request(missing_field("endTime"));
  if (*end.value() < *start.value()) return fail(400, ends_before_start);
  auto task_id = read_text(in, "taskId", nullable::yes);
  if (!task_id) return bad_request(task_id.failure());
  auto title = read_text(in, "title", nullable::yes);
  if (!title) return bad_request(title.failure());
  auto type = read_text(in, "type", nullable::yes);
  if (!type) return bad_request(type.failure());

  // With a task id the schedule belongs to that task and replaces the one it had. The title and
  // type were checked above but are not stored, since the task supplies both.
  if (task_id.value().value) {
    const std::string& raw = *task_id.value().value;
    // Text that is not a UUID becomes an empty id and goes through the same lookup as the rest.
    // The letters are lowered first, so a UUID sent in upper case is looked up in lower case.
    std::string id = is_uuid(raw) ? raw : std::string();
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!task_exists(r.db, r.user_id, id)) return fail(404, task_not_found);
    const std::string schedule_id =
        set_task_schedule(r.db, r.user_id, id, *start.value(), *end.value(), r.now);
    return created(schedule_json(r.db, r.user_id, schedule_id));
  }
  // A title is optional here, so one that is empty after cleaning is stored as null, where
  // read_title would refuse it.
  std::optional<std::string> schedule_title;
  if (title.value().value) {
    auto clean = clean_title(*title.value().value);
    if (!clean) return bad_request(clean.failure());
    if (!clean.value().empty()) schedule_title = std::move(clean.value());
  }
  // For a free-standing schedule, type plays the part that the group plays for a task: it is
  // matched against the category names, and on a match the category's spelling and id are stored.
  // Blank text counts as no type.
  std::optional<group_link> link;
  if (type.value().value && !trim(*type.value().value).empty()) {
    link = link_group(r.db, r.user_id, trim(*type.value().value));
  }
  const std::string id = new_uuid();
  // No task_id is written, which makes this a free-standing schedule, the kind that
  // insert_category and rename_category select by task_id IS NULL. Parameter ?8 fills both time
  // stamps.
  r.db.prepare(
          "INSERT INTO schedules (id, user_id, title, type, category_id, start_ms, end_ms, "
          "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)")
      .bind(1, id)
      .bind(2, r.user_id)
      .bind(3, schedule_title)
      .bind(4, link ? std::optional(link->group) : std::nullopt)
      .bind(5, link ? link->category_id : std::nullopt)
      .bind(6, *start.value())
      .bind(7, *end.value())
      .bind(8, iso_from_ms(r.now))
      .run();
  return created(schedule_json(r.db, r.user_id, id));
}

reply list_schedules(user_request& r) { return ok_text(all_schedules_text(r.db, r.user_id)); }

// Moves a schedule, whether or not it belongs to a task. The stored times are read first, both to
// give 404 for an id that isn't this user's and to stand in for a time that isn't sent.
reply update_schedule(user_request& r) {
  const std::string id = path_id(r.http);
  auto current =
      r.db.prepare("SELECT start_ms, end_ms FROM schedules WHERE id = ?1 AND user_id = ?2");
  current.bind(1, id).bind(2, r.user_id);
  if (!current.step()) return fail(404, schedule_not_found);
  const millis old_start = current.integer(0);
  const millis old_end = current.integer(1);
  auto body = read_object(r.http, {"startDate", "endDate"});
  if (!body.object) return body.failure;
  auto start = read_instant(*body.object, "startDate", nullable::no);
  if (!start) return bad_request(start.failure());
  auto end = read_instant(*body.object, "endDate", nullable::no);
  if (!end) return bad_request(end.failure());
  // The order is checked on the merged pair, not on the sent values. For a schedule from 10:00 to
  // 11:00, a body with only startDate 11:30 is refused, because the old end would now come before
  // the start.
  const millis new_start = start.value().value_or(old_start);
  const millis new_end = end.value().value_or(old_end);
  if (new_end < new_start) return fail(400, ends_before_start);
  r.db.prepare("UPDATE schedules SET start_ms = ?2, end_ms = ?3, updated_at = ?4 WHERE id = ?1")
      .bind(1, id)
      .bind(2, new_start)
      .bind(3, new_end)
      .bind(4, iso_from_ms(r.now))
      .run();
  return ok(schedule_json(r.db, r.user_id, id));
}

// Removes the schedule row only; a task it belonged to is not touched here. Zero removed rows
// covers both an unknown id and another user's.
reply delete_schedule(user_request& r) {
  const int removed = r.db.prepare("DELETE FROM schedules WHERE id = ?1 AND user_id = ?2")
                          .bind(1, path_id(r.http))
                          .bind(2, r.user_id)
                          .run();
  return removed ? no_content() : fail(404, schedule_not_found);
}

// --- Categories ----------------------------------------------------------------------------

fw::result<std::optional<std::string>> read_category_name(const json& in) {
  // An absent name is a success without a value: create_category turns that into a missing-field
  // reply, and update_category keeps the old name.
  auto name = read_text(in, "name", nullable::no);
  if (!name) return name.failure();
  if (!name.value().value) return std::optional<std::string>{};
  std::string clean = trim(*name.value().value);
  if (clean.empty()) return fw::error{"O nome da categoria não pode ficar vazio."};
  // The limit counts code points of the trimmed name, not bytes: a hundred "ã" pass, though they
  // can take 200 bytes in UTF-8.
  if (code_points(clean) > 100)
    return fw::error{"O nome da categoria pode ter no máximo 100 caracteres."};
  return std::optional<std::string>(std::move(clean));
}

// Null is accepted and means no color, so only an actual value is tested against the palette.
fw::result<field<std::string>> read_color(const json& in) {
  auto color = read_text(in, "color", nullable::yes);
  if (!color) return color;
  if (color.value().value && !is_palette_color(*color.value().value)) {
    return fw::error{"Cor de categoria inválida."};
  }
  return color;
}

// Compares names as category_by_name does, trimmed and folded, not byte by byte. The exception
// lets a category keep its name or take another spelling of it, since the row found is then its
// own.
bool name_taken(connection& db, const std::string& user_id, const std::string& name,
                const std::string& except_id) {
  const auto existing = category_by_name(db, user_id, name);
  return existing && existing->id != except_id;
}

reply list_categories(user_request& r) { return ok_text(all_categories_text(r.db, r.user_id)); }

reply create_category(user_request& r) {
  auto body = read_object(r.http, {"name", "color"});
  if (!body.object) return body.failure;
  auto name = read_category_name(*body.object);
  if (!name) return bad_request(name.failure());
  if (!name.value()) return bad_request(missing_field("name"));
  auto color = read_color(*body.object);
  if (!color) return bad_request(color.failure());
  if (name_taken(r.db, r.user_id, *name.value(), "")) return fail(409, name_clash);
  // This also links the user's existing unlinked tasks and schedules whose group or type matches
  // the new name.
  const category_row row =
      insert_category(r.db, r.user_id, *name.value(), color.value().value, r.now);
  return created(category_json(row, r.user_id));
}

// Each of the three fields is applied on its own, and only when sent. The name clash is tested
// before the first write, so a 409 leaves color and default unchanged as well.
reply update_category(user_request& r) {
  const std::string id = path_id(r.http);
  if (!category_by_id(r.db, r.user_id, id)) return fail(404, category_not_found);
  auto body = read_object(r.http, {"name", "color", "isDefault"});
  if (!body.object) return body.failure;
  auto name = read_category_name(*body.object);
  if (!name) return bad_request(name.failure());
  auto color = read_color(*body.object);
  if (!color) return bad_request(color.failure());
  auto is_default = read_bool(*body.object, "isDefault");
  if (!is_default) return bad_request(is_default.failure());

  const std::string stamp = iso_from_ms(r.now);
  if (name.value()) {
    if (name_taken(r.db, r.user_id, *name.value(), id)) return fail(409, name_clash);
    rename_category(r.db, r.user_id, id, *name.value(), r.now);
  }
  // Testing for presence, not for a value, lets {"color": null} remove the color.
  if (color.value().present) {
    r.db.prepare("UPDATE categories SET color = ?2, updated_at = ?3 WHERE id = ?1")
        .bind(1, id)
        .bind(2, color.value().value)
        .bind(3, stamp)
        .run();
  }
  // There are three cases: an absent flag changes nothing, true moves the default to this
  // category, and false only clears it here, which can leave the user with no default. If A is the
  // default and B is set, A drops to 0 with a new updated_at and then B becomes 1.
  if (is_default.value().value) {
    if (*is_default.value().value) {
      // At most one default: setting one clears the others.
      r.db.prepare(
              "UPDATE categories SET is_default = 0, updated_at = ?3 "
              "WHERE user_id = ?1 AND is_default = 1 AND id <> ?2")
          .bind(1, r.user_id)
          .bind(2, id)
          .bind(3, stamp)
          .run();
    }
    r.db.prepare("UPDATE categories SET is_default = ?2, updated_at = ?3 WHERE id = ?1")
        .bind(1, id)
        .bind(2, *is_default.value().value)
        .bind(3, stamp)
        .run();
  }
  // The row is read again because the statements above may have changed it. The dereference relies
  // on the existence check at the top.
  return ok(category_json(*category_by_id(r.db, r.user_id, id), r.user_id));
}

// A category still in use is refused with 409 rather than unlinked from its tasks and schedules.
// Canceled schedules count as use, too.
reply delete_category(user_request& r) {
  const std::string id = path_id(r.http);
  if (!category_by_id(r.db, r.user_id, id)) return fail(404, category_not_found);
  auto used = r.db.prepare(
      "SELECT EXISTS (SELECT 1 FROM tasks WHERE category_id = ?1) "
      "OR EXISTS (SELECT 1 FROM schedules WHERE category_id = ?1)");
  used.bind(1, id);
  // A SELECT of EXISTS gives exactly one row, 0 or 1, so there is no empty result to handle.
  used.step();
  if (used.integer(0)) {
    return fail(409, "Esta categoria está em uso por tarefas ou agendamentos.");
  }
  r.db.prepare("DELETE FROM categories WHERE id = ?1 AND user_id = ?2")
      .bind(1, id)
      .bind(2, r.user_id)
      .run();
  return no_content();
}

}  // namespace

// Binds each method and path to its handler through user_route. PATCH on a task changes its status
// alone, while PUT changes its other fields. The pattern ([^/]+) captures a single path segment as
// the id, so a path with a further slash does not match. The task list is served under
// /tasks/schedules, as each task in it carries its schedule.
void add_planning_routes(httplib::Server& server, backend_state& state) {
  server.Post("/tasks", user_route(state, create_tasks));
  server.Get("/tasks/schedules", user_route(state, list_tasks));
  server.Patch("/tasks/([^/]+)", user_route(state, update_task_status));
  server.Put("/tasks/([^/]+)", user_route(state, update_task));
  server.Delete("/tasks/([^/]+)", user_route(state, delete_task));

  server.Get("/schedules", user_route(state, list_schedules));
  server.Post("/schedules", user_route(state, create_schedule));
  server.Put("/schedules/([^/]+)", user_route(state, update_schedule));
  server.Delete("/schedules/([^/]+)", user_route(state, delete_schedule));

  server.Get("/categories", user_route(state, list_categories));
  server.Post("/categories", user_route(state, create_category));
  server.Patch("/categories/([^/]+)", user_route(state, update_category));
  server.Delete("/categories/([^/]+)", user_route(state, delete_category));
}

}  // namespace localbackend
