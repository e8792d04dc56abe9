#include "backend_state.h"

#include <iostream>

#include "text.h"

namespace localbackend {

void transcript_fixtures::add(const std::string& sha256, const std::string& text) {
  const std::lock_guard lock(mutex_);
  texts_[sha256] = text;
}

std::optional<std::string> transcript_fixtures::find(const std::string& sha256) {
  const std::lock_guard lock(mutex_);
  const auto it = texts_.find(sha256);
  if (it == texts_.end()) return any_audio_;
  return it->second;
}

void transcript_fixtures::set_any_audio(std::optional<std::string> text) {
  const std::lock_guard lock(mutex_);
  any_audio_ = std::move(text);
}

void transcript_fixtures::record(received_upload upload) {
  const std::lock_guard lock(mutex_);
  uploads_.push_back(std::move(upload));
  if (uploads_.size() > kept_uploads) uploads_.pop_front();
}

std::vector<received_upload> transcript_fixtures::uploads() {
  const std::lock_guard lock(mutex_);
  return {uploads_.begin(), uploads_.end()};
}

backend_state::backend_state(options settings, connection db)
    : settings_(std::move(settings)),
      db_(std::move(db)),
      access_token_ms_(static_cast<millis>(settings_.access_token_seconds) * 1000) {}

reply backend_state::transact(const std::function<reply(connection&)>& work) {
  const std::lock_guard lock(db_mutex_);
  try {
    db_.execute("BEGIN IMMEDIATE");
  } catch (const sqlite_error& error) {
    log_error(std::string("database error: ") + error.what());
    return fail(500, texts::internal_error);
  }
  try {
    reply answer = work(db_);
    // Only an answer that can be sent commits: a client that never hears of a change must not
    // find it made.
    render(answer);
    db_.execute(answer.status < 400 ? "COMMIT" : "ROLLBACK");
    return answer;
  } catch (const std::exception& error) {
    try {
      db_.execute("ROLLBACK");
    } catch (const sqlite_error&) {
      // The transaction is already gone (SQLite rolls back on some errors by itself).
    }
    log_error(std::string("request failed: ") + error.what());
    return fail(500, texts::internal_error);
  }
}

void backend_state::set_consent_origin(std::string origin) {
  const std::lock_guard lock(origin_mutex_);
  consent_origin_ = std::move(origin);
}

std::string backend_state::consent_origin() const {
  const std::lock_guard lock(origin_mutex_);
  return consent_origin_;
}

void backend_state::log(std::string_view line) {
  if (settings_.log_requests) log_error(line);
}

void backend_state::log_error(std::string_view line) {
  const std::lock_guard lock(log_mutex_);
  // Lines take paths and texts from requests: escaped, none can pass for a line of its own.
  std::clog << "localbackend: " << escape_unprintable(line) << '\n';
}

}  // namespace localbackend
