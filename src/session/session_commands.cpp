#include "session_commands.h"

#include <cstdio>
#include <mutex>

#include "framework/managed_state.h"
#include "session/auth_file.h"

namespace velunta::session {
namespace {

using nlohmann::json;

// One line on standard error, written in one call so that concurrent lines do not interleave.
void warn(std::string_view what, const std::string& error) {
  const std::string line = "Warning: " + std::string(what) + ": " + error + "\n";
  std::fputs(line.c_str(), stderr);
}

fw::status save_or_warn(const fw::app_handle& app, const AuthData& record) {
  fw::status saved = save_auth_data(auth_data_path(app), record);
  if (!saved) warn("Failed to save auth data to file", saved.failure().text);
  return saved;
}

void remove_or_warn(const fw::app_handle& app) {
  if (fw::status removed = remove_auth_data_file(auth_data_path(app)); !removed) {
    warn("Failed to clear auth data file", removed.failure().text);
  }
}

// Commands change the cache under its lock and write the file after releasing it, so two
// commands finishing together could write in the opposite order and leave the file with an older
// session than the cache (a renewed token lost, or a sign-out undone at the next start). Writes
// of the file therefore run one at a time, each writing what the cache holds when it runs; the
// cache's own lock is still held only to copy the record out.
std::mutex file_writes;

// Answers how the save went; a removal is not reported.
fw::status write_file_from_cache(const fw::app_handle& app, AuthState& state,
                                 const std::optional<AuthData>& written) {
  std::lock_guard one_at_a_time(file_writes);
  std::optional<AuthData> latest = written;
  {
    auto held = state.lock();
    if (!held.broken()) latest = held.record();
  }
  if (latest) return save_or_warn(app, *latest);
  remove_or_warn(app);
  return {};
}

// What store_auth_data answers: nothing when the session is kept on disk; otherwise why it is
// kept for this run only, so that the page can tell the user.
json keeping_reply(const fw::status& saved) {
  if (saved) return json(nullptr);
  const bool protect_failed = saved.failure().text.starts_with(protect_failed_text);
  return json{{"notKept", protect_failed ? "keyring" : "disk"}};
}

// What get_auth_data and is_authenticated share: the cached record, or else the file's record
// (then cached). An empty optional answers "no session"; a failure answers lock_failed_text.
fw::result<std::optional<AuthData>> cached_or_loaded(const fw::app_handle& app) {
  const auto state = auth_state_of(app);
  if (!state) return fw::error{lock_failed_text};
  {
    auto held = state->lock();
    if (!held.broken() && held.record()) return std::optional<AuthData>{*held.record()};
  }
  auto loaded = load_auth_data(auth_data_path(app));
  if (!loaded) {
    warn("Failed to load auth data from file", loaded.failure().text);
    return std::optional<AuthData>{};
  }
  if (!loaded.value()) return std::optional<AuthData>{};
  {
    auto held = state->lock();
    if (held.broken()) return fw::error{lock_failed_text};
    held.record() = *loaded.value();
  }
  return loaded;
}

}  // namespace

std::shared_ptr<AuthState> auth_state_of(const fw::app_handle& app) {
  return fw::framework_state_get<AuthState>(app);
}

fw::result<UserData> framework_arg_user_data(const fw::invocation& call, std::string_view key) {
  return fw::framework_arg_record<UserData>(call, key, user_data_from_value);
}

void store_auth_data(fw::invocation& call) {
  auto token = fw::framework_arg_string(call, "token");
  if (!token) return fw::framework_reply(call, token.failure());
  auto refresh_token = fw::framework_arg_string(call, "refreshToken");
  if (!refresh_token) return fw::framework_reply(call, refresh_token.failure());
  auto user = framework_arg_user_data(call, "user");
  if (!user) return fw::framework_reply(call, user.failure());
  const AuthData record{std::move(token).value(), std::move(refresh_token).value(),
                        std::move(user).value()};

  const auto& app = fw::framework_arg_app_handle(call);
  const auto state = auth_state_of(app);
  if (!state) return fw::framework_reply(call, fw::error{lock_failed_text});
  {
    auto held = state->lock();
    if (held.broken()) return fw::framework_reply(call, fw::error{lock_failed_text});
    held.record() = record;
  }
  fw::framework_reply(call, keeping_reply(write_file_from_cache(app, *state, record)));
}

void get_auth_data(fw::invocation& call) {
  auto found = cached_or_loaded(fw::framework_arg_app_handle(call));
  if (!found) return fw::framework_reply(call, found.failure());
  fw::framework_reply(call, auth_data_reply(std::move(found).value()));
}

void is_authenticated(fw::invocation& call) {
  auto found = cached_or_loaded(fw::framework_arg_app_handle(call));
  if (!found) return fw::framework_reply(call, found.failure());
  fw::framework_reply(call, json(found.value().has_value()));
}

void clear_auth_data(fw::invocation& call) {
  const auto& app = fw::framework_arg_app_handle(call);
  const auto state = auth_state_of(app);
  if (!state) return fw::framework_reply(call, fw::error{lock_failed_text});
  {
    auto held = state->lock();
    if (held.broken()) return fw::framework_reply(call, fw::error{lock_failed_text});
    held.record().reset();
  }
  static_cast<void>(write_file_from_cache(app, *state, std::nullopt));
  fw::framework_reply(call, json(nullptr));
}

namespace {

// Replaces the cached record's access token in one critical section, so that a record stored or
// a clearing done meanwhile is never overwritten. With `sent_refresh_token` the token is taken
// only while the cached session is still the one it was renewed for. Answers whether it was taken.
fw::result<bool> replace_access_token(const fw::app_handle& app, std::string token,
                                      std::optional<std::string_view> sent_refresh_token) {
  const auto state = auth_state_of(app);
  if (!state) return fw::error{lock_failed_text};
  std::optional<AuthData> renewed;
  {
    auto held = state->lock();
    if (held.broken()) return fw::error{lock_failed_text};
    if (!held.record()) return fw::error{no_auth_data_text};
    if (sent_refresh_token && held.record()->refresh_token != *sent_refresh_token) return false;
    held.record()->token = std::move(token);
    renewed = held.record();
  }
  // A renewal kept only in memory was already told of at sign-in; the warning is its report.
  static_cast<void>(write_file_from_cache(app, *state, renewed));
  return true;
}

}  // namespace

fw::status update_access_token(const fw::app_handle& app, std::string token) {
  auto replaced = replace_access_token(app, std::move(token), std::nullopt);
  if (!replaced) return replaced.failure();
  return {};
}

fw::result<bool> renew_access_token(const fw::app_handle& app, std::string token,
                                    std::string_view sent_refresh_token) {
  return replace_access_token(app, std::move(token), sent_refresh_token);
}

void update_access_token_command(fw::invocation& call) {
  auto token = fw::framework_arg_string(call, "token");
  if (!token) return fw::framework_reply(call, token.failure());
  fw::status updated =
      update_access_token(fw::framework_arg_app_handle(call), std::move(token).value());
  if (!updated) return fw::framework_reply(call, updated.failure());
  fw::framework_reply(call, json(nullptr));
}

}  // namespace velunta::session
