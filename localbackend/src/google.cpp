/*
 * Provides Google sign-in and calendars from local data: consents are held in the registry, and
 * events are computed from the fixed tables below. A consent opened by init_sign_in or
 * connect_calendar is settled by decide_consent. For a sign-in, poll_sign_in then takes the
 * decided consent and opens a session; for a calendar, decide_consent writes the google_links row
 * itself. The event and calendar-list endpoints read that row first and refuse with a coded 403
 * when it is missing or needs a new authorisation.
 */
#include "google.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "auth.h"
#include "routes.h"
#include "text.h"

namespace localbackend {
namespace {

// The ids are saved in selected_calendars and repeated in weekly_events, so changing one only here
// would break both matches.
struct seeded_calendar {
  const char* id;
  const char* name;
  const char* description;
  bool primary;
};
constexpr std::array<seeded_calendar, 3> calendars{{
    {"pessoal", "Pessoal", "Agenda pessoal", true},
    {"trabalho", "Trabalho", "Compromissos de trabalho", false},
    {"feriados", "Feriados", "Feriados nacionais do Brasil", false},
}};

// Times are minutes after local midnight: 9 * 60 + 30 is 570, or 09:30.
struct weekly_event {
  const char* calendar_id;
  std::array<bool, 7> days;  // Sunday first
  int start_minutes;
  int end_minutes;
  const char* title;
};
// An entry's position becomes part of its events' ids, so reordering or inserting entries changes
// ids that clients may hold; new ones belong at the end.
constexpr std::array<weekly_event, 6> weekly_events{{
    {"pessoal", {false, true, false, true, false, true, false}, 7 * 60, 8 * 60, "Academia"},
    {"pessoal", {false, false, false, false, false, false, true}, 9 * 60, 10 * 60, "Feira"},
    {"pessoal",
     {true, false, false, false, false, false, false},
     12 * 60,
     14 * 60,
     "Almoço em família"},
    {"trabalho",
     {false, true, true, true, true, true, false},
     9 * 60 + 30,
     9 * 60 + 45,
     "Reunião diária"},
    {"trabalho",
     {false, false, true, false, true, false, false},
     15 * 60,
     16 * 60,
     "Revisão de projeto"},
    {"trabalho",
     {false, false, false, false, false, true, false},
     17 * 60,
     17 * 60 + 30,
     "Planejamento da semana"},
}};

// Matched by month and day in each year, so only holidays with a fixed date fit here.
struct holiday {
  int month;
  int day;
  const char* title;
};
constexpr std::array<holiday, 9> holidays{{
    {1, 1, "Confraternização Universal"},
    {4, 21, "Tiradentes"},
    {5, 1, "Dia do Trabalho"},
    {9, 7, "Independência do Brasil"},
    {10, 12, "Nossa Senhora Aparecida"},
    {11, 2, "Finados"},
    {11, 15, "Proclamação da República"},
    {11, 20, "Dia da Consciência Negra"},
    {12, 25, "Natal"},
}};

constexpr millis longest_range = 400 * day_ms;
constexpr const char* reauth_message =
    "A autorização do Google expirou. Conecte sua conta novamente.";
constexpr const char* not_connected_message = "A conta do Google não está conectada.";

// Accepts the URL-safe Base64 alphabet, up to 128 characters, so that poll_sign_in searches the
// registry only for text that could be a state.
bool is_state_text(const std::string& text) {
  if (text.empty() || text.size() > 128) return false;
  for (const char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_'))
      return false;
  }
  return true;
}

// The state is appended without percent-encoding, so it must hold only characters that are valid
// in a query.
std::string consent_url(backend_state& state, const std::string& consent_state) {
  return state.consent_origin() + "/google/consent?state=" + consent_state;
}

struct link_row {
  bool reauth_required;
  std::vector<std::string> selected;
};

// No value means there is no link at all, which differs from a link marked for renewed
// authorisation.
std::optional<link_row> google_link(connection& db, const std::string& user_id) {
  auto q =
      db.prepare("SELECT reauth_required, selected_calendars FROM google_links WHERE user_id = ?1");
  q.bind(1, user_id);
  if (!q.step()) return std::nullopt;
  link_row row{q.integer(0) != 0, {}};
  // A selection that is not a JSON array is read as empty, and entries that are not text are
  // skipped.
  const json selected = json::parse(q.text(1), nullptr, false);
  if (selected.is_array()) {
    for (const auto& id : selected) {
      if (id.is_string()) row.selected.push_back(id.get<std::string>());
    }
  }
  return row;
}

// The link as the calendar endpoints need it, or the 403 that the page tells apart.
std::optional<reply> refuse_without_link(const std::optional<link_row>& link) {
  // The missing link is tested first because the next line reads through it. The two codes let the
  // page offer a first connection or a renewal.
  if (!link) return fail_with_code(403, not_connected_message, "GOOGLE_NOT_CONNECTED");
  if (link->reauth_required) return fail_with_code(403, reauth_message, "GOOGLE_REAUTH_REQUIRED");
  return std::nullopt;
}

// Pads with zeros so that keys have a constant width: month 3 and day 9 become "0309" after the
// year.
std::string day_key(const local_date& date) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year, date.month, date.day);
  return buffer;
}

// Nobody is signed in yet, so the consent carries no user id. The state is also returned by itself
// because the page needs it for polling.
reply init_sign_in(backend_state& state) {
  const std::string consent_state = state.consents().open(consent_kind::sign_in, "", now_ms());
  return ok(json{{"authUrl", consent_url(state, consent_state)}, {"state", consent_state}});
}

// The status tells the page what to do next: 404 means keep polling, 410 means start again, 403
// means the user refused, and success carries the new session.
reply poll_sign_in(backend_state& state, const httplib::Request& req) {
  const std::string consent_state = req.matches[1].str();
  const millis now = now_ms();
  const auto pending =
      is_state_text(consent_state) ? state.consents().find(consent_state, now) : std::nullopt;
  // A calendar consent's state gets the same answer as an expired one, so it can never open a
  // session.
  if (!pending || pending->kind != consent_kind::sign_in) {
    return fail(410, "Este login com Google expirou. Tente novamente.");
  }
  // An undecided consent is only looked at, never taken, so polling can go on until a decision or
  // the expiry.
  if (pending->status == consent_status::pending) {
    return fail(404, "Aguardando a autorização no Google.");
  }
  const auto decided = state.consents().take_decided(consent_state, now);
  // Between find and take_decided the consent can expire or be taken by another poll, so the
  // result is tested again.
  if (!decided) return fail(410, "Este login com Google expirou. Tente novamente.");
  if (decided->status == consent_status::denied) {
    return fail(403, "O acesso à conta Google foi negado.");
  }
  // Finding the account and opening its session share one transact call and the same connection.
  return state.transact([&](connection& db) {
    const std::string user_id =
        account_for_email(db, decided->account_email, decided->account_name, now);
    return ok(open_session(db, user_id, state.access_token_lifetime(), now));
  });
}

// The user id is stored in the consent because the decision arrives later, outside this user's
// request.
reply connect_calendar(user_request& r) {
  const std::string consent_state =
      r.state.consents().open(consent_kind::calendar, r.user_id, r.now);
  return ok(json{{"authUrl", consent_url(r.state, consent_state)}});
}

reply calendar_status(user_request& r) {
  const auto link = google_link(r.db, r.user_id);
  // A link awaiting renewed authorisation is reported as not connected.
  return ok(json{{"isConnected", link && !link->reauth_required}});
}

reply list_events(user_request& r) {
  const auto link = google_link(r.db, r.user_id);
  if (auto refused = refuse_without_link(link)) return *refused;
  std::optional<millis> from, to;
  for (const char* key : {"startDate", "endDate"}) {
    if (!r.http.has_param(key)) continue;
    auto instant =
        read_instant_text(r.http.get_param_value(key), std::string("O parâmetro \"") + key + "\"");
    if (!instant) return bad_request(instant.failure());
    (std::string(key) == "startDate" ? from : to) = instant.value();
  }
  // A missing end of the range reaches a week from the other end; none at all is this week.
  if (!from && !to) from = local_instant(local_date_of(r.now), 0);
  // The default above has set from when both were missing, so to holds a value here. With only an
  // end given, the range is the seven days before it.
  if (!from) from = *to - 7 * day_ms;
  if (!to) to = *from + 7 * day_ms;
  // A week reached from a given end may pass the instants a client can read; it stops there.
  from = std::max(*from, earliest_instant);
  // The end is exclusive, so one is added to keep an event that starts exactly at latest_instant.
  to = std::min(*to, latest_instant + 1);
  // Tested after the limits are applied, so a range lying wholly outside them comes out reversed
  // and is refused here too.
  if (*to < *from) return fail(400, "O fim do intervalo deve ser depois do início.");
  if (*to - *from > longest_range) return fail(400, "O intervalo pedido é longo demais.");
  json list = json::array();
  for (const auto& event : seeded_events(*from, *to, link->selected)) {
    // An event can overlap the edge of the range while its own start or end lies beyond what
    // is_writable accepts; such an event is left out before its times are formatted.
    if (!is_writable(event.start) || !is_writable(event.end)) continue;
    list.push_back({{"id", event.id},
                    {"title", event.title},
                    {"startDate", iso_from_ms(event.start)},
                    {"endDate", iso_from_ms(event.end)}});
  }
  return ok(std::move(list));
}

reply list_calendars(user_request& r) {
  const auto link = google_link(r.db, r.user_id);
  if (auto refused = refuse_without_link(link)) return *refused;
  json list = json::array();
  for (const auto& calendar : calendars) {
    bool selected = false;
    for (const auto& id : link->selected) selected = selected || id == calendar.id;
    list.push_back({{"id", calendar.id},
                    {"name", calendar.name},
                    {"description", calendar.description},
                    {"primary", calendar.primary},
                    {"isSelected", selected}});
  }
  return ok(std::move(list));
}

// Replaces the whole selection. One unknown id refuses the request before anything is written, so
// the previous selection stays.
reply select_calendars(user_request& r) {
  const auto link = google_link(r.db, r.user_id);
  if (auto refused = refuse_without_link(link)) return *refused;
  auto body = read_object(r.http, {"calendarIds"});
  if (!body.object) return body.failure;
  auto ids = read_text_list(*body.object, "calendarIds");
  if (!ids) return bad_request(ids.failure());
  if (!ids.value().value) return bad_request(missing_field("calendarIds"));
  std::vector<std::string> chosen;
  for (const auto& id : *ids.value().value) {
    bool known = false;
    for (const auto& calendar : calendars) known = known || id == calendar.id;
    if (!known) return fail(400, "Agenda desconhecida: \"" + id + "\".");
    // Repeats are dropped and the first position kept: trabalho, pessoal, trabalho is stored as
    // trabalho, pessoal.
    bool repeated = false;
    for (const auto& seen : chosen) repeated = repeated || seen == id;
    if (!repeated) chosen.push_back(id);
  }
  r.db.prepare("UPDATE google_links SET selected_calendars = ?2 WHERE user_id = ?1")
      .bind(1, r.user_id)
      .bind(2, json(chosen).dump())
      .run();
  return no_content();
}

// Gives the same answer when no link exists, so it can be repeated. The calendar selection is in
// the same row and goes with it.
reply disconnect(user_request& r) {
  r.db.prepare("DELETE FROM google_links WHERE user_id = ?1").bind(1, r.user_id).run();
  return no_content();
}

}  // namespace

// Settles a pending consent with the choice made on the consent page. The checks on the account
// come before decide, so an invalid e-mail leaves the consent pending and the user can try again.
reply decide_consent(backend_state& state, const std::string& consent_state, bool approved,
                     const google_account& account) {
  const millis now = now_ms();
  const auto pending = state.consents().find(consent_state, now);
  if (!pending || pending->status != consent_status::pending) {
    return fail(404, "Pedido de autorização não encontrado ou expirado.");
  }
  google_account chosen{trim(account.name), trim(account.email)};
  // Only an approved sign-in needs an account; a refusal or a calendar link passes without an
  // e-mail.
  if (approved && pending->kind == consent_kind::sign_in) {
    if (!is_valid_email(chosen.email)) return fail(400, "Informe um e-mail válido.");
    if (chosen.name.empty()) chosen.name = chosen.email.substr(0, chosen.email.find('@'));
  }
  // Another decision or the expiry can come between find and decide. Its result therefore has to
  // be checked before the link is written.
  if (!state.consents().decide(consent_state, approved, chosen.name, chosen.email, now)) {
    return fail(404, "Pedido de autorização não encontrado ou expirado.");
  }
  if (approved && pending->kind == consent_kind::calendar) {
    const reply linked = state.transact([&](connection& db) {
      // When the user already has a link, only the flag and the connection time are updated, so
      // the calendars chosen earlier survive a renewed authorisation.
      db.prepare(
            "INSERT INTO google_links (user_id, reauth_required, connected_at) VALUES (?1, 0, ?2) "
            "ON CONFLICT(user_id) DO UPDATE SET reauth_required = 0, connected_at = ?2")
          .bind(1, pending->user_id)
          .bind(2, iso_from_ms(now))
          .run();
      return no_content();
    });
    if (linked.status >= 400) return linked;
  }
  return ok(json{{"kind", pending->kind == consent_kind::sign_in ? "sign_in" : "calendar"},
                 {"approved", approved}});
}

// The user is found by email_key, and a count of zero covers both an unknown e-mail and a user
// without a link.
reply set_google_reauth(backend_state& state, const std::string& email, bool required) {
  return state.transact([&](connection& db) {
    const int changed = db.prepare(
                              "UPDATE google_links SET reauth_required = ?2 WHERE user_id = "
                              "(SELECT id FROM users WHERE email_key = ?1)")
                            .bind(1, email_key(email))
                            .bind(2, required)
                            .run();
    return changed ? no_content() : fail(404, "Nenhuma conta Google conectada para esse e-mail.");
  });
}

// Walks the local days around the range, creates each day's events from the tables, then keeps
// those that overlap it. An empty calendar list means all calendars, not none.
std::vector<google_event> seeded_events(millis from, millis to,
                                        const std::vector<std::string>& calendar_ids) {
  const auto shown = [&](const char* id) {
    if (calendar_ids.empty()) return true;
    for (const auto& chosen : calendar_ids) {
      if (chosen == id) return true;
    }
    return false;
  };
  std::vector<google_event> events;
  // The walk goes one day past each end of the range, and the overlap test at the end removes the
  // surplus.
  const local_date last = add_days(local_date_of(to), 1);
  for (local_date day = add_days(local_date_of(from), -1);
       local_instant(day, 0) <= local_instant(last, 0); day = add_days(day, 1)) {
    const int weekday = local_weekday(day);
    const std::string key = day_key(day);
    for (size_t i = 0; i < weekly_events.size(); ++i) {
      const weekly_event& seed = weekly_events[i];
      if (!seed.days[static_cast<size_t>(weekday)] || !shown(seed.calendar_id)) continue;
      // The id is made of calendar, day and table position, so the same event has the same id in
      // every request. The position keeps two events of one calendar on one day apart: the daily
      // meeting has 3 and the project meeting 4.
      events.push_back(
          {"google-" + std::string(seed.calendar_id) + "-" + key + "-" + std::to_string(i),
           seed.calendar_id, seed.title, local_instant(day, seed.start_minutes),
           local_instant(day, seed.end_minutes)});
    }
    for (const holiday& seed : holidays) {
      if (seed.month != day.month || seed.day != day.day || !shown("feriados")) continue;
      // Ends at the next day's local midnight instead of adding 24 hours, so the holiday fills the
      // whole local day even when the clocks change.
      events.push_back({"google-feriados-" + key, "feriados", seed.title, local_instant(day, 0),
                        local_instant(add_days(day, 1), 0)});
    }
  }
  std::vector<google_event> overlapping;
  for (auto& event : events) {
    // Both ends are exclusive: an event from 09:30 to 09:45 is left out of a range that starts at
    // 09:45.
    if (event.start < to && event.end > from) overlapping.push_back(std::move(event));
  }
  return overlapping;
}

// These use public_route because the caller has no session until poll_sign_in returns one.
void add_google_sign_in_routes(httplib::Server& server, backend_state& state) {
  server.Post("/user/auth/google/init", public_route(state, [&state](const httplib::Request&) {
                return init_sign_in(state);
              }));
  server.Get("/user/auth/google/poll/([^/]+)",
             public_route(state, [&state](const httplib::Request& req) {
               return poll_sign_in(state, req);
             }));
}

// These use user_route because each handler reads or writes data of one particular user.
void add_google_calendar_routes(httplib::Server& server, backend_state& state) {
  server.Get("/schedules/google/connect", user_route(state, connect_calendar));
  server.Get("/schedules/google/status", user_route(state, calendar_status));
  server.Get("/schedules/google/calendars", user_route(state, list_calendars));
  server.Put("/schedules/google/calendars", user_route(state, select_calendars));
  server.Delete("/schedules/google/disconnect", user_route(state, disconnect));
  server.Get("/schedules/google", user_route(state, list_events));
}

}  // namespace localbackend
