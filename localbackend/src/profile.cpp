/*
 * Serves the signed-in user's profile, routines and onboarding over HTTP, and hands other code the
 * stored day window and blocked routines as minutes and lists. The handlers run through
 * user_route, so the token check and the SQL of a request share one transaction, and the queries
 * are limited to the request's user_id. Handlers that take a body first read it into field values,
 * refuse it before the first write if a check fails, then write and answer with the row read back.
 * Times are stored as "HH:MM" text and weekdays as the text of a JSON array; both are parsed again
 * on reading.
 */
#include "profile.h"

#include <algorithm>

#include "crypto.h"
#include "routes.h"
#include "text.h"

namespace localbackend {
namespace {

constexpr const char* routine_not_found = "Rotina não encontrada.";

// Keeps an unset column in the answer as an explicit JSON null, so the client finds the same keys
// whether or not a value is stored.
json nullable_text(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

json profile_json(connection& db, const std::string& user_id) {
  // The column numbers read below follow the order of this SELECT, so a column added in the middle
  // shifts those after it. An id without a row answers JSON null.
  auto q = db.prepare(
      "SELECT id, name, email, phone, bio, start_time, end_time, onboarding_completed_at, "
      "created_at, updated_at FROM users WHERE id = ?1");
  q.bind(1, user_id);
  if (!q.step()) return nullptr;
  return json{{"id", q.text(0)},
              {"name", q.text(1)},
              {"email", q.text(2)},
              {"phone", nullable_text(q.optional_text(3))},
              {"bio", nullable_text(q.optional_text(4))},
              {"startTime", nullable_text(q.optional_text(5))},
              {"endTime", nullable_text(q.optional_text(6))},
              {"onboardingCompletedAt", nullable_text(q.optional_text(7))},
              {"createdAt", q.text(8)},
              {"updatedAt", q.text(9)}};
}

// Writes the list in the form days_from_text reads back: {1, 3} becomes "[1,3]" and an empty list
// "[]".
std::string days_text(const std::vector<int>& days) { return json(days).dump(); }

std::vector<int> days_from_text(const std::string& text) {
  // With exceptions turned off, malformed text yields a discarded value that is not an array, so
  // it ends as an empty list instead of failing the request. Elements that are not integers are
  // skipped.
  const json parsed = json::parse(text, nullptr, false);
  std::vector<int> days;
  if (parsed.is_array()) {
    for (const auto& day : parsed) {
      if (day.is_number_integer()) days.push_back(day.get<int>());
    }
  }
  return days;
}

// Expects a statement already stepped onto a row and built from routine_columns, because it reads
// the columns by position.
json routine_json(statement& q) {
  return json{{"id", q.text(0)},
              {"userId", q.text(1)},
              {"name", q.text(2)},
              {"startTime", nullable_text(q.optional_text(3))},
              {"endTime", nullable_text(q.optional_text(4))},
              {"kind", q.text(5)},
              {"daysOfWeek", days_from_text(q.text(6))},
              {"createdAt", q.text(7)},
              {"updatedAt", q.text(8)}};
}

// The order here is the contract with routine_json; change both together. The trailing space lets
// callers append their WHERE clause directly.
constexpr const char* routine_columns =
    "SELECT id, user_id, name, start_time, end_time, kind, days_of_week, created_at, updated_at "
    "FROM routines ";

// The user is part of the condition, so another user's routine gives the same JSON null as an id
// that does not exist. Callers turn that into a 404.
json routine_by_id(connection& db, const std::string& user_id, const std::string& id) {
  auto q = db.prepare(std::string(routine_columns) + "WHERE id = ?1 AND user_id = ?2");
  q.bind(1, id).bind(2, user_id);
  return q.step() ? routine_json(q) : json(nullptr);
}

// A day time "HH:MM" or null.
fw::result<field<std::string>> read_day_time(const json& in, const char* key) {
  // Absent and null both pass and stay distinguishable in the result, since update handlers leave
  // the column alone for the first and clear it for the second. Only a text that was sent has to
  // parse as a time.
  auto value = read_text(in, key, nullable::yes);
  if (!value) return value;
  if (value.value().value && !parse_day_time(*value.value().value)) {
    return fw::error{std::string("O campo \"") + key + "\" deve ser um horário no formato HH:MM."};
  }
  return value;
}

// The five fields of a routine; in a partial update an absent field keeps its stored value.
struct routine_input {
  // In a field, `present` tells whether the key was sent and `value` is empty when it was absent
  // or null. Both are needed to tell "keep" from "set to null".
  field<std::string> name, start_time, end_time, kind;
  field<std::vector<int>> days;
};

// Shared by creation, update and onboarding. The fields are read in turn and the first failure is
// returned, so a body with several mistakes reports one. With `partial` false, name and kind must
// be there; the times and days may be missing in either mode.
fw::result<routine_input> read_routine(const json& in, bool partial) {
  routine_input out;
  auto name = read_text(in, "name", nullable::no);
  if (!name) return name.failure();
  auto start = read_day_time(in, "startTime");
  if (!start) return start.failure();
  auto end = read_day_time(in, "endTime");
  if (!end) return end.failure();
  auto kind = read_text(in, "kind", nullable::no);
  if (!kind) return kind.failure();
  auto days = read_integer_list(in, "daysOfWeek");
  if (!days) return days.failure();
  out.name = name.value();
  out.start_time = start.value();
  out.end_time = end.value();
  out.kind = kind.value();
  if (!partial && !out.name.present) return missing_field("name");
  if (!partial && !out.kind.present) return missing_field("kind");
  // The limit counts code points rather than bytes, so an accented letter stored as one code point
  // counts once although UTF-8 gives it two bytes.
  if (out.name.value && code_points(*out.name.value) > 200) {
    return fw::error{"O nome da rotina pode ter no máximo 200 caracteres."};
  }
  if (out.kind.value && *out.kind.value != "blocked" && *out.kind.value != "preference") {
    return fw::error{"O campo \"kind\" deve ser \"blocked\" ou \"preference\"."};
  }
  if (days.value().present) {
    std::vector<int> list;
    // The range is checked before the cast to int. Sorting comes before unique, which drops only
    // neighbouring duplicates: [5, 1, 5] becomes [1, 5, 5] and then [1, 5].
    for (const auto day : *days.value().value) {
      if (day < 0 || day > 6) {
        return fw::error{"Os dias da semana vão de 0 (domingo) a 6 (sábado)."};
      }
      list.push_back(static_cast<int>(day));
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    out.days = {true, std::move(list)};
  }
  return out;
}

// Needs input read with `partial` false, which has already required name and kind. Absent days are
// stored as "[]", which routine_row defines as every day, and absent times as NULL. Both
// timestamps get the same `now`.
std::string insert_routine(connection& db, const std::string& user_id, const routine_input& in,
                           const std::string& now) {
  const std::string id = new_uuid();
  db.prepare(
        "INSERT INTO routines (id, user_id, name, start_time, end_time, kind, days_of_week, "
        "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)")
      .bind(1, id)
      .bind(2, user_id)
      .bind(3, in.name.value.value_or(""))
      .bind(4, in.start_time.value)
      .bind(5, in.end_time.value)
      .bind(6, in.kind.value.value_or("blocked"))
      .bind(7, days_text(in.days.value.value_or(std::vector<int>{})))
      .bind(8, now)
      .run();
  return id;
}

reply list_routines(user_request& r) {
  // Routines created by one onboarding request share the same created_at, so rowid breaks the tie
  // and keeps them in the order they were inserted.
  auto q =
      r.db.prepare(std::string(routine_columns) + "WHERE user_id = ?1 ORDER BY created_at, rowid");
  q.bind(1, r.user_id);
  json list = json::array();
  while (q.step()) list.push_back(routine_json(q));
  return ok(std::move(list));
}

reply create_routine(user_request& r) {
  auto body = read_object(r.http, {"name", "startTime", "endTime", "kind", "daysOfWeek"});
  if (!body.object) return body.failure;
  auto in = read_routine(*body.object, false);
  if (!in) return bad_request(in.failure());
  const std::string id = insert_routine(r.db, r.user_id, in.value(), iso_from_ms(r.now));
  // Reading the row back answers what was stored, for example the sorted days without duplicates,
  // and not what was sent.
  return created(routine_by_id(r.db, r.user_id, id));
}

reply update_routine(user_request& r) {
  const std::string id = path_id(r.http);
  // Checked before the body, so an unknown id answers 404 even when the body is also wrong.
  if (routine_by_id(r.db, r.user_id, id).is_null()) return fail(404, routine_not_found);
  auto body = read_object(r.http, {"name", "startTime", "endTime", "kind", "daysOfWeek"});
  if (!body.object) return body.failure;
  auto parsed = read_routine(*body.object, true);
  if (!parsed) return bad_request(parsed.failure());
  // Each time is bound as a flag and a value. {"startTime": null} binds ?4 true and ?5 NULL, which
  // clears the column; without the key ?4 is false and the stored time stays. An empty day list is
  // bound as the text "[]", not NULL, so COALESCE does replace the stored days with it.
  const routine_input& in = parsed.value();
  // COALESCE keeps what was not sent; the times can be set to null explicitly.
  r.db.prepare(
          "UPDATE routines SET name = COALESCE(?3, name), "
          "start_time = CASE WHEN ?4 THEN ?5 ELSE start_time END, "
          "end_time = CASE WHEN ?6 THEN ?7 ELSE end_time END, kind = COALESCE(?8, kind), "
          "days_of_week = COALESCE(?9, days_of_week), updated_at = ?10 "
          "WHERE id = ?1 AND user_id = ?2")
      .bind(1, id)
      .bind(2, r.user_id)
      .bind(3, in.name.value)
      .bind(4, in.start_time.present)
      .bind(5, in.start_time.value)
      .bind(6, in.end_time.present)
      .bind(7, in.end_time.value)
      .bind(8, in.kind.value)
      .bind(9, in.days.present ? std::optional(days_text(*in.days.value)) : std::nullopt)
      .bind(10, iso_from_ms(r.now))
      .run();
  return ok(routine_by_id(r.db, r.user_id, id));
}

reply delete_routine(user_request& r) {
  // The number of deleted rows decides the answer: none means that the id is unknown, malformed or
  // belongs to another user, and all three get the same 404.
  const int removed = r.db.prepare("DELETE FROM routines WHERE id = ?1 AND user_id = ?2")
                          .bind(1, path_id(r.http))
                          .bind(2, r.user_id)
                          .run();
  return removed ? no_content() : fail(404, routine_not_found);
}

reply get_user(user_request& r) {
  // Users can read only their own profile; any other id gets the 404 of an unknown one, which does
  // not reveal whether that account exists.
  if (path_id(r.http) != r.user_id) return fail(404, "Usuário não encontrado.");
  return ok(profile_json(r.db, r.user_id));
}

reply update_user(user_request& r) {
  auto body = read_object(r.http, {"name", "phone", "bio", "startTime", "endTime"});
  if (!body.object) return body.failure;
  const json& in = *body.object;
  auto name = read_text(in, "name", nullable::no);
  if (!name) return bad_request(name.failure());
  auto phone = read_text(in, "phone", nullable::yes);
  if (!phone) return bad_request(phone.failure());
  auto bio = read_text(in, "bio", nullable::yes);
  if (!bio) return bad_request(bio.failure());
  auto start = read_day_time(in, "startTime");
  if (!start) return bad_request(start.failure());
  auto end = read_day_time(in, "endTime");
  if (!end) return bad_request(end.failure());
  std::optional<std::string> clean_name;
  if (name.value().value) {
    // Trimming comes before the checks, so a name of spaces alone is refused and " Ana " is stored
    // as "Ana".
    clean_name = trim(*name.value().value);
    if (clean_name->empty()) return fail(400, "O nome não pode ficar vazio.");
    if (code_points(*clean_name) > 200)
      return fail(400, "O nome pode ter no máximo 200 caracteres.");
  }
  if (phone.value().value && phone.value().value->size() > 40) {
    return fail(400, "O telefone é longo demais.");
  }
  if (bio.value().value && code_points(*bio.value().value) > 2000) {
    return fail(400, "A bio pode ter no máximo 2000 caracteres.");
  }
  // An absent field runs no UPDATE, and a field sent as null stores NULL. A column name cannot be
  // a bound parameter, so it is joined into the SQL: pass only literals here, never text from the
  // request.
  const auto set_if = [&](const char* column, const field<std::string>& value) {
    if (!value.present) return;
    r.db.prepare(std::string("UPDATE users SET ") + column + " = ?2 WHERE id = ?1")
        .bind(1, r.user_id)
        .bind(2, value.value)
        .run();
  };
  // The trimmed name is written, and only when one was sent, because the name column is NOT NULL.
  if (clean_name) set_if("name", {true, clean_name});
  set_if("phone", phone.value());
  set_if("bio", bio.value());
  set_if("start_time", start.value());
  set_if("end_time", end.value());
  r.db.prepare("UPDATE users SET updated_at = ?2 WHERE id = ?1")
      .bind(1, r.user_id)
      .bind(2, iso_from_ms(r.now))
      .run();
  return ok(profile_json(r.db, r.user_id));
}

reply complete_onboarding(user_request& r) {
  auto body =
      read_object(r.http, {"dayStartTime", "dayEndTime", "routines", "skipped", "markComplete"});
  if (!body.object) return body.failure;
  const json& in = *body.object;
  auto start = read_day_time(in, "dayStartTime");
  if (!start) return bad_request(start.failure());
  auto end = read_day_time(in, "dayEndTime");
  if (!end) return bad_request(end.failure());
  auto skipped = read_bool(in, "skipped");
  if (!skipped) return bad_request(skipped.failure());
  auto mark = read_bool(in, "markComplete");
  if (!mark) return bad_request(mark.failure());
  // The whole list is checked before anything is written, even when `skipped` is true, so one bad
  // routine refuses the request with the stored ones untouched.
  std::vector<routine_input> routines;
  if (const auto it = in.find("routines"); it != in.end()) {
    if (!it->is_array()) return fail(400, "O campo \"routines\" deve ser uma lista.");
    for (const auto& item : *it) {
      if (!item.is_object()) return fail(400, "Cada rotina deve ser um objeto.");
      // The routines are nested objects, so their keys are checked here one by one; the list of
      // allowed names given to read_object covers the outer body.
      for (const auto& [key, value] : item.items()) {
        if (key != "name" && key != "startTime" && key != "endTime" && key != "kind" &&
            key != "daysOfWeek") {
          return fail(400, "Campo não permitido em uma rotina: \"" + key + "\".");
        }
      }
      auto routine = read_routine(item, false);
      if (!routine) return bad_request(routine.failure());
      routines.push_back(std::move(routine.value()));
    }
  }
  const std::string now = iso_from_ms(r.now);
  // Skipping leaves the day window and the routines as they are, but markComplete still takes
  // effect below. Unlike in update_user, a null time does not clear the stored one.
  const bool skip = skipped.value().value.value_or(false);
  if (!skip) {
    // The onboarding sends the whole list each time: it replaces the blocked routines.
    if (start.value().value) {
      r.db.prepare("UPDATE users SET start_time = ?2 WHERE id = ?1")
          .bind(1, r.user_id)
          .bind(2, start.value().value)
          .run();
    }
    if (end.value().value) {
      r.db.prepare("UPDATE users SET end_time = ?2 WHERE id = ?1")
          .bind(1, r.user_id)
          .bind(2, end.value().value)
          .run();
    }
    r.db.prepare("DELETE FROM routines WHERE user_id = ?1 AND kind = 'blocked'")
        .bind(1, r.user_id)
        .run();
    // Runs after the DELETE, which would otherwise remove the new blocked routines too. Without a
    // list in the body nothing is inserted and the old blocked ones are still gone; preferences
    // are not deleted.
    for (const auto& routine : routines) insert_routine(r.db, r.user_id, routine, now);
  }
  // COALESCE keeps the time of the first completion when the onboarding is marked complete again.
  if (mark.value().value.value_or(false)) {
    r.db.prepare(
            "UPDATE users SET onboarding_completed_at = COALESCE(onboarding_completed_at, ?2) "
            "WHERE id = ?1")
        .bind(1, r.user_id)
        .bind(2, now)
        .run();
  }
  r.db.prepare("UPDATE users SET updated_at = ?2 WHERE id = ?1")
      .bind(1, r.user_id)
      .bind(2, now)
      .run();
  return ok(profile_json(r.db, r.user_id));
}

}  // namespace

std::optional<day_window> user_day_window(connection& db, const std::string& user_id) {
  auto q = db.prepare("SELECT start_time, end_time FROM users WHERE id = ?1");
  q.bind(1, user_id);
  // A missing user or an unset end gives no window, as do unreadable times and an end not after
  // the start. "08:00" to "18:00" gives 480 to 1080, while "22:00" to "06:00" gives nothing, so
  // callers can rely on start < end.
  if (!q.step() || q.is_null(0) || q.is_null(1)) return std::nullopt;
  const auto start = parse_day_time(q.text(0));
  const auto end = parse_day_time(q.text(1));
  if (!start || !end || *end <= *start) return std::nullopt;
  return day_window{*start, *end};
}

std::vector<routine_row> blocked_routines(connection& db, const std::string& user_id) {
  auto q = db.prepare(
      "SELECT name, start_time, end_time, kind, days_of_week FROM routines "
      "WHERE user_id = ?1 AND kind = 'blocked'");
  q.bind(1, user_id);
  std::vector<routine_row> rows;
  while (q.step()) {
    routine_row row;
    row.name = q.text(0);
    // A time that is unset or does not parse leaves its minutes empty and the routine stays in the
    // list, so callers must check both ends before using them.
    if (auto start = q.optional_text(1)) row.start_minutes = parse_day_time(*start);
    if (auto end = q.optional_text(2)) row.end_minutes = parse_day_time(*end);
    row.kind = q.text(3);
    row.days_of_week = days_from_text(q.text(4));
    rows.push_back(std::move(row));
  }
  return rows;
}

void add_profile_routes(httplib::Server& server, backend_state& state) {
  // The server takes the first pattern that matches, so this route must be added before GET
  // "/user/([^/]+)", which would otherwise take "routines" for a user id.
  server.Get("/user/routines", user_route(state, list_routines));
  server.Post("/user/routines", user_route(state, create_routine));
  server.Patch("/user/routines/([^/]+)", user_route(state, update_routine));
  server.Delete("/user/routines/([^/]+)", user_route(state, delete_routine));
  server.Post("/user/onboarding/complete", user_route(state, complete_onboarding));
  server.Patch("/user", user_route(state, update_user));
  server.Get("/user/([^/]+)", user_route(state, get_user));
}

}  // namespace localbackend
