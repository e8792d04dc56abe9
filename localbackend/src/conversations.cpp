/*
 * Serves the assistant's conversations: handlers read and write rows through the connection, user
 * and time carried by their user_request, and small mappers turn rows into JSON. A sent message is
 * stored, answered by answer_message from the user's planning context, and the answer is stored
 * after it, with proposed drafts kept in its metadata. When previewMode is false the drafts become
 * tasks at once; otherwise the page sends them back to commit_drafts, which validates them and
 * creates them through the same create_from_drafts. A row in draft_commits, keyed by the proposing
 * message, makes a repeated approval return the first result.
 */
#include "conversations.h"

#include <charconv>

#include "assistant_reply.h"
#include "crypto.h"
#include "planning_records.h"
#include "profile.h"
#include "routes.h"
#include "task_fields.h"
#include "text.h"

namespace localbackend {
namespace {

constexpr const char* conversation_not_found = "Conversa não encontrada.";
// Compared with std::string::size, so it counts UTF-8 bytes rather than characters: an "ã" uses
// two of the 5000.
constexpr size_t max_message_length = 5000;
// The refusal in commit_drafts spells this number out, so the two have to change together.
constexpr size_t max_drafts = 50;
constexpr size_t title_units = 60;

json nullable_text(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

// Columns are read by position, so these indexes must follow the order in conversation_columns.
json conversation_json(statement& q) {
  return json{{"id", q.text(0)},
              {"userId", q.text(1)},
              {"title", nullable_text(q.optional_text(2))},
              {"createdAt", q.text(3)},
              {"updatedAt", q.text(4)}};
}

// Ends with a space because callers append their WHERE clause directly.
constexpr const char* conversation_columns =
    "SELECT id, user_id, title, created_at, updated_at FROM conversations ";

// The user id is part of the condition, so another user's conversation is indistinguishable from a
// missing one: both give JSON null, which the handlers answer with 404.
json find_conversation(connection& db, const std::string& user_id, const std::string& id) {
  auto q = db.prepare(std::string(conversation_columns) + "WHERE id = ?1 AND user_id = ?2");
  q.bind(1, id).bind(2, user_id);
  return q.step() ? conversation_json(q) : json(nullptr);
}

// The indexes follow message_columns, as conversation_json follows its own list.
json message_json(statement& q) {
  json metadata = nullptr;
  // Parsing with exceptions off yields a discarded value for text that is not JSON. The next line
  // turns that into null, so one unreadable row cannot stop a whole conversation from being
  // listed.
  if (auto stored = q.optional_text(4)) metadata = json::parse(*stored, nullptr, false);
  if (metadata.is_discarded()) metadata = nullptr;
  return json{{"id", q.text(0)},      {"conversationId", q.text(1)}, {"role", q.text(2)},
              {"content", q.text(3)}, {"metadata", metadata},        {"createdAt", q.text(5)}};
}

constexpr const char* message_columns =
    "SELECT id, conversation_id, role, content, metadata, created_at FROM messages ";

// Looks up by id alone, with no check of user or conversation. Callers therefore pass only ids
// they have just inserted or that a commit record holds for a message already checked.
json find_message(connection& db, const std::string& id) {
  auto q = db.prepare(std::string(message_columns) + "WHERE id = ?1");
  q.bind(1, id);
  return q.step() ? message_json(q) : json(nullptr);
}

// Returns the new id so that the caller can read the stored row back. Null metadata is bound as an
// empty optional, not as the text "null", whereas an empty object is stored as "{}".
std::string insert_message(connection& db, const std::string& conversation_id,
                           const std::string& role, const std::string& content,
                           const json& metadata, millis now) {
  const std::string id = new_uuid();
  db.prepare(
        "INSERT INTO messages (id, conversation_id, role, content, metadata, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
      .bind(1, id)
      .bind(2, conversation_id)
      .bind(3, role)
      .bind(4, content)
      .bind(5, metadata.is_null() ? std::nullopt : std::optional(metadata.dump()))
      .bind(6, iso_from_ms(now))
      .run();
  return id;
}

// Conversations used within the same millisecond still list in the order they were used.
constexpr const char* next_activity = "(SELECT COALESCE(MAX(activity), 0) + 1 FROM conversations)";

// Besides the time, the conversation gets an activity one above the highest in the table: if the
// highest is 7, it becomes 8. list_conversations sorts by it when two updated_at values are equal.
void touch_conversation(connection& db, const std::string& id, millis now) {
  db.prepare(std::string("UPDATE conversations SET updated_at = ?2, activity = ") + next_activity +
             " WHERE id = ?1")
      .bind(1, id)
      .bind(2, iso_from_ms(now))
      .run();
}

// Collects what answer_message needs to know about the user. Without a stored day window, the
// window fields keep the defaults of planning_context.
planning_context context_for(connection& db, const std::string& user_id, millis now) {
  planning_context context;
  context.now = now;
  context.today = local_date_of(now);
  if (const auto window = user_day_window(db, user_id)) {
    context.window_start = window->start_minutes;
    context.window_end = window->end_minutes;
  }
  // The busy range begins at today's local midnight, not at the current time, and runs 31 days
  // beyond days_searched.
  const millis from = local_instant(context.today, 0);
  context.busy = busy_schedules(db, user_id, from, from + (days_searched + 31) * day_ms);
  context.blocked = blocked_routines(db, user_id);
  for (const auto& category : user_categories(db, user_id)) {
    context.categories.push_back(category.name);
    if (category.is_default) context.default_category = category.name;
  }
  return context;
}

// Writes the same seven keys that read_draft accepts, so the page can return a proposal unchanged.
// Missing dates and colour are written as null, which read_draft reads as nullable fields.
json draft_json(const task_draft& draft) {
  return json{{"title", draft.title},
              {"group", draft.group},
              {"type", draft.type},
              {"estimate", draft.estimate},
              {"startDate", draft.start ? json(iso_from_ms(*draft.start)) : json(nullptr)},
              {"endDate", draft.end ? json(iso_from_ms(*draft.end)) : json(nullptr)},
              {"groupColor", draft.group_color ? json(*draft.group_color) : json(nullptr)}};
}

// A draft as the page sends it back for approval.
struct approved_draft {
  new_task task;
  // read_draft sets start and end only as a pair, but drafts copied straight from an answer keep
  // whatever it held, so code using them tests both.
  std::optional<millis> start;
  std::optional<millis> end;
  std::optional<std::string> group_color;
};

// Validates one item of an approval and stops at the first problem, returning its message. A draft
// edited by the page gets no credit for having been proposed here: each field is checked again.
// Fields without a value take a default, except the title, which must not end up empty.
fw::result<approved_draft> read_draft(const json& in) {
  if (!in.is_object()) return fw::error{"Cada rascunho deve ser um objeto."};
  // An unknown key is an error instead of being ignored, so a misspelt "endDate" cannot silently
  // turn a dated draft into an undated one.
  for (const auto& [key, value] : in.items()) {
    if (key != "title" && key != "group" && key != "type" && key != "estimate" &&
        key != "startDate" && key != "endDate" && key != "groupColor") {
      return fw::error{"Campo não permitido em um rascunho: \"" + key + "\"."};
    }
  }
  approved_draft draft;
  auto title = read_text(in, "title", nullable::no);
  if (!title) return title.failure();
  auto clean_text = clean_title(title.value().value.value_or(""));
  if (!clean_text) return clean_text.failure();
  draft.task.title = std::move(clean_text.value());
  // Tested after clean_title, so a title that cleaning leaves empty is refused too.
  if (draft.task.title.empty()) return fw::error{"Cada tarefa precisa de um título."};
  auto group = read_text(in, "group", nullable::no);
  if (!group) return group.failure();
  auto clean_name = clean_group(group.value().value.value_or(""));
  if (!clean_name) return clean_name.failure();
  // A draft without a category goes to "Geral", which create_from_drafts creates if the user has
  // none by that name.
  draft.task.group = clean_name.value().empty() ? "Geral" : std::move(clean_name.value());
  auto type = read_text(in, "type", nullable::no);
  if (!type) return type.failure();
  draft.task.type = type.value().value.value_or("standard");
  if (auto valid = check_task_type(draft.task.type); !valid) return valid.failure();
  auto estimate = read_integer(in, "estimate", nullable::yes);
  if (!estimate) return estimate.failure();
  draft.task.estimate = estimate.value().value;
  if (auto valid = check_estimate(draft.task.estimate); !valid) return valid.failure();
  auto start = read_instant(in, "startDate", nullable::yes);
  if (!start) return start.failure();
  auto end = read_instant(in, "endDate", nullable::yes);
  if (!end) return end.failure();
  // Dates count only as a pair. With just one of them both stay empty, and the task is created
  // without a schedule.
  if (start.value() && end.value()) {
    if (*end.value() < *start.value()) {
      return fw::error{"O fim do agendamento deve ser depois do início."};
    }
    draft.start = start.value();
    draft.end = end.value();
  }
  auto color = read_text(in, "groupColor", nullable::yes);
  if (!color) return color.failure();
  // The colour is checked here because create_from_drafts hands it on to insert_category as it is.
  // Having no colour is allowed.
  if (color.value().value && !is_palette_color(*color.value().value)) {
    return fw::error{"Cor de categoria inválida."};
  }
  draft.group_color = color.value().value;
  return draft;
}

// The title travels with the id so that created_actions can describe the tasks without reading
// them again.
struct created_task {
  std::string id;
  std::string title;
};

// Creates each draft's missing category, its task and, for a dated draft, its schedule.
std::vector<created_task> create_from_drafts(connection& db, const std::string& user_id,
                                             const std::vector<approved_draft>& drafts,
                                             millis now) {
  std::vector<created_task> created_tasks;
  for (const auto& draft : drafts) {
    // The lookup runs anew for each draft, after the earlier ones have added theirs. Two drafts in
    // a new category "Casa" therefore insert it once, with the first draft's colour; a category
    // that already exists is not given the draft's colour.
    if (!category_by_name(db, user_id, draft.task.group)) {
      insert_category(db, user_id, draft.task.group, draft.group_color, now);
    }
    const std::string id = insert_task(db, user_id, draft.task, now);
    // The task has to be inserted first, since the schedule is attached to its id.
    if (draft.start && draft.end) set_task_schedule(db, user_id, id, *draft.start, *draft.end, now);
    created_tasks.push_back({id, draft.task.title});
  }
  return created_tasks;
}

// Builds the "actions" list kept in a message's metadata, in the order of the drafts. Both ways of
// creating tasks use it, so the page reads one shape.
json created_actions(const std::vector<created_task>& tasks) {
  json actions = json::array();
  for (const auto& task : tasks) {
    actions.push_back({{"kind", "task_created"}, {"id", task.id}, {"title", task.title}});
  }
  return actions;
}

// Callers pass at least 1: send_message gets here only with drafts, and commit_drafts refuses an
// empty list.
std::string created_text(size_t count) {
  return count == 1 ? "Pronto! Criei **1 tarefa** para você."
                    : "Pronto! Criei **" + std::to_string(count) + " tarefas** para você.";
}

// The answer to an approval: how many were created and when each dated one is, as approved (the
// drafts may have been edited since they were proposed). What was created is listed once, on the
// drafts' own message, so this message carries no actions.
std::string committed_text(const std::vector<approved_draft>& drafts) {
  std::string text = created_text(drafts.size());
  for (const auto& draft : drafts) {
    if (draft.start && draft.end) {
      text += "\n- " + draft.task.title + ": " + day_and_time_text(*draft.start, *draft.end);
    }
  }
  return text;
}

// Only ever sets valid to false, so a caller can read several parameters and test the flag once at
// the end. The returned number means nothing when the flag has been cleared.
int query_number(const httplib::Request& req, const char* key, int fallback, int low, int high,
                 bool& valid) {
  if (!req.has_param(key)) return fallback;
  const std::string text = req.get_param_value(key);
  int value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole parameter: "20x" parses as 20 but stops before the end and is
  // refused. Empty text and numbers too large for an int are reported through the error code.
  if (code != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    valid = false;
  }
  return value;
}

reply list_conversations(user_request& r) {
  bool valid = true;
  const int page = query_number(r.http, "page", 1, 1, 1'000'000, valid);
  const int limit = query_number(r.http, "limit", 20, 1, 100, valid);
  if (!valid)
    return fail(400,
                "Os parâmetros \"page\" e \"limit\" devem ser números positivos (limit até 100).");
  auto q = r.db.prepare(std::string(conversation_columns) +
                        "WHERE user_id = ?1 ORDER BY updated_at DESC, activity DESC "
                        "LIMIT ?2 OFFSET ?3");
  // One row more than the page holds is requested, which shows whether another page exists without
  // a separate count. Page 3 with a limit of 20 asks for 21 rows from offset 40.
  q.bind(1, r.user_id).bind(2, limit + 1).bind(3, static_cast<std::int64_t>(page - 1) * limit);
  json items = json::array();
  bool more = false;
  while (q.step()) {
    // Reaching this with a full page means the extra row was found; it sets hasMore and is not
    // returned.
    if (static_cast<int>(items.size()) == limit) {
      more = true;
      break;
    }
    items.push_back(conversation_json(q));
  }
  return ok(json{{"items", items}, {"page", page}, {"limit", limit}, {"hasMore", more}});
}

// The title is not set here; send_message derives it from the first message. The new row is read
// back so that the answer has the same form as the listing.
reply create_conversation(user_request& r) {
  auto body = read_object(r.http, {});
  if (!body.object) return body.failure;
  const std::string id = new_uuid();
  r.db.prepare(
          std::string("INSERT INTO conversations (id, user_id, created_at, updated_at, activity) "
                      "VALUES (?1, ?2, ?3, ?3, ") +
          next_activity + ")")
      .bind(1, id)
      .bind(2, r.user_id)
      .bind(3, iso_from_ms(r.now))
      .run();
  return created(find_conversation(r.db, r.user_id, id));
}

reply get_conversation(user_request& r) {
  const std::string id = path_id(r.http);
  json conversation = find_conversation(r.db, r.user_id, id);
  if (conversation.is_null()) return fail(404, conversation_not_found);
  // A user message and its answer are stored with the same r.now, so created_at alone cannot order
  // them. The rowid places the one inserted first ahead.
  auto q = r.db.prepare(std::string(message_columns) +
                        "WHERE conversation_id = ?1 ORDER BY created_at, rowid");
  q.bind(1, id);
  json messages = json::array();
  while (q.step()) messages.push_back(message_json(q));
  conversation["messages"] = std::move(messages);
  return ok(std::move(conversation));
}

// The user condition makes the delete its own ownership check: a foreign or unknown id removes no
// row and gives 404.
reply delete_conversation(user_request& r) {
  const int removed = r.db.prepare("DELETE FROM conversations WHERE id = ?1 AND user_id = ?2")
                          .bind(1, path_id(r.http))
                          .bind(2, r.user_id)
                          .run();
  return removed ? no_content() : fail(404, conversation_not_found);
}

// Checks the conversation and the whole body before the first insert, so a refused request stores
// no message. Then it stores the question, works out the answer, creates or proposes its drafts,
// and stores the reply.
reply send_message(user_request& r) {
  const std::string id = path_id(r.http);
  const json conversation = find_conversation(r.db, r.user_id, id);
  if (conversation.is_null()) return fail(404, conversation_not_found);
  auto body = read_object(r.http, {"content", "previewMode"});
  if (!body.object) return body.failure;
  auto content = read_text(*body.object, "content", nullable::no);
  if (!content) return bad_request(content.failure());
  auto preview = read_bool(*body.object, "previewMode");
  if (!preview) return bad_request(preview.failure());
  // Missing content becomes empty text and is refused with it. Trimming serves only this test; the
  // message is stored with its surrounding spaces.
  const std::string text = content.value().value.value_or("");
  if (trim(text).empty()) return fail(400, "A mensagem não pode ficar vazia.");
  if (text.size() > max_message_length) return fail(400, "A mensagem é longa demais.");

  // Must be inserted before the answer, because get_conversation orders messages of equal time by
  // insertion.
  const std::string user_message = insert_message(r.db, id, "user", text, nullptr, r.now);
  // Only an untitled conversation takes its title from the message, so later messages do not
  // rename it.
  if (conversation["title"].is_null()) {
    r.db.prepare("UPDATE conversations SET title = ?2 WHERE id = ?1")
        .bind(1, id)
        .bind(2, utf16_prefix(text, title_units))
        .run();
  }
  // The answer is worked out from this text and the planning context alone; earlier messages of
  // the conversation are not passed in.
  const assistant_answer answer = answer_message(text, context_for(r.db, r.user_id, r.now));
  json metadata = json::object();
  std::string reply_text = answer.content;
  // A missing previewMode counts as true, so tasks are created here only when the client sends
  // false.
  if (!preview.value().value.value_or(true) && !answer.drafts.empty()) {
    // Outside preview the drafts are acted on at once.
    std::vector<approved_draft> drafts;
    for (const auto& draft : answer.drafts) {
      // The inner braces fill new_task by position, so reordering its fields would silently mix
      // these values up. These drafts come directly from answer_message and do not pass through
      // read_draft.
      drafts.push_back({{draft.title, draft.group, draft.type, draft.estimate, "ToDo"},
                        draft.start,
                        draft.end,
                        draft.group_color});
    }
    const auto tasks = create_from_drafts(r.db, r.user_id, drafts, r.now);
    metadata["actions"] = created_actions(tasks);
    // Replaces the answer's own text, because the drafts are now existing tasks and no longer a
    // proposal.
    reply_text = created_text(tasks.size());
  } else if (!answer.drafts.empty()) {
    json drafts = json::array();
    for (const auto& draft : answer.drafts) drafts.push_back(draft_json(draft));
    metadata["drafts"] = std::move(drafts);
  }
  json replies = json::array();
  for (size_t i = 0; i < answer.suggested_replies.size() && i < max_suggested_replies; ++i) {
    replies.push_back(answer.suggested_replies[i]);
  }
  // Keys are added only when they have content, so a plain answer is stored with the metadata
  // "{}".
  if (!replies.empty()) metadata["suggestedReplies"] = std::move(replies);
  const std::string assistant_message =
      insert_message(r.db, id, "assistant", reply_text, metadata, r.now);
  touch_conversation(r.db, id, r.now);
  return ok(json{{"userMessage", find_message(r.db, user_message)},
                 {"assistantMessage", find_message(r.db, assistant_message)}});
}

// A proposal's drafts are committed once: the page may send the same approval again when it
// never got the first answer, and then gets what the first commit created.
std::optional<json> earlier_commit(connection& db, const std::string& source_id) {
  auto q = db.prepare(
      "SELECT answer_message_id, created_task_ids FROM draft_commits WHERE source_message_id = ?1");
  q.bind(1, source_id);
  if (!q.step()) return std::nullopt;
  json ids = json::parse(q.text(1), nullptr, false);
  // If the stored list cannot be parsed, the repeated approval still gets its message, with an
  // empty list of ids.
  if (ids.is_discarded()) ids = json::array();
  return json{{"message", find_message(db, q.text(0))}, {"createdTaskIds", std::move(ids)}};
}

// Turns approved drafts into tasks, once for each proposing message. The order matters: validate
// the request, confirm the source message, look for an earlier commit, and only then create
// anything.
reply commit_drafts(user_request& r) {
  const std::string id = path_id(r.http);
  if (find_conversation(r.db, r.user_id, id).is_null()) return fail(404, conversation_not_found);
  auto body = read_object(r.http, {"sourceMessageId", "drafts"});
  if (!body.object) return body.failure;
  auto source = read_text(*body.object, "sourceMessageId", nullable::no);
  if (!source) return bad_request(source.failure());
  if (!source.value().value) return bad_request(missing_field("sourceMessageId"));
  const auto list = body.object->find("drafts");
  if (list == body.object->end()) return bad_request(missing_field("drafts"));
  if (!list->is_array()) return fail(400, "O campo \"drafts\" deve ser uma lista.");
  if (list->empty()) return fail(400, "Nenhuma tarefa para aprovar.");
  if (list->size() > max_drafts) return fail(400, "No máximo 50 tarefas por aprovação.");
  std::vector<approved_draft> drafts;
  // The whole list is read before the first insert, so one invalid draft among several means that
  // none is created.
  for (const auto& item : *list) {
    auto draft = read_draft(item);
    if (!draft) return bad_request(draft.failure());
    drafts.push_back(std::move(draft.value()));
  }
  const std::string source_id = is_uuid(*source.value().value) ? *source.value().value : "";
  // The source must be an assistant message of this conversation. As the conversation was already
  // found under the user's id, this settles the ownership of the message as well.
  auto message = r.db.prepare(
      "SELECT 1 FROM messages WHERE id = ?1 AND conversation_id = ?2 AND role = 'assistant'");
  message.bind(1, source_id).bind(2, id);
  if (!message.step()) return fail(404, "Mensagem não encontrada.");
  // Has to follow the check above, since earlier_commit looks only at the message id, and has to
  // precede create_from_drafts, or a resent approval would create its tasks twice. The resent
  // drafts are not compared with those of the first commit.
  if (auto earlier = earlier_commit(r.db, source_id)) return ok(std::move(*earlier));

  const auto tasks = create_from_drafts(r.db, r.user_id, drafts, r.now);
  const json actions = created_actions(tasks);
  // Replaces the whole metadata, so the drafts and suggested replies disappear from the proposal
  // and the created tasks take their place.
  r.db.prepare("UPDATE messages SET metadata = ?2 WHERE id = ?1")
      .bind(1, source_id)
      .bind(2, json{{"actions", actions}}.dump())
      .run();
  const std::string answer_id =
      insert_message(r.db, id, "assistant", committed_text(drafts), nullptr, r.now);
  touch_conversation(r.db, id, r.now);
  json ids = json::array();
  for (const auto& task : tasks) ids.push_back(task.id);
  // Written last because it needs both the answer's id and the task ids. From here on,
  // earlier_commit answers for this source message.
  r.db.prepare(
          "INSERT INTO draft_commits (source_message_id, answer_message_id, created_task_ids) "
          "VALUES (?1, ?2, ?3)")
      .bind(1, source_id)
      .bind(2, answer_id)
      .bind(3, ids.dump())
      .run();
  return ok(json{{"message", find_message(r.db, answer_id)}, {"createdTaskIds", ids}});
}

}  // namespace

// Each "([^/]+)" matches exactly one path segment, so the route of a single conversation does not
// also catch the longer "/messages" and "/commit-drafts" paths.
void add_conversation_routes(httplib::Server& server, backend_state& state) {
  server.Get("/agent/conversations", user_route(state, list_conversations));
  server.Post("/agent/conversations", user_route(state, create_conversation));
  server.Get("/agent/conversations/([^/]+)", user_route(state, get_conversation));
  server.Delete("/agent/conversations/([^/]+)", user_route(state, delete_conversation));
  server.Post("/agent/conversations/([^/]+)/messages", user_route(state, send_message));
  server.Post("/agent/conversations/([^/]+)/commit-drafts", user_route(state, commit_drafts));
}

}  // namespace localbackend
