/*
 * Creates accounts, checks passwords and keeps sessions in the database. Opening a session yields
 * two random tokens: a short-term one that authenticates requests and a refresh token, valid for
 * 30 days, that obtains new access tokens. The tables hold digests of the tokens, so a token that
 * comes in is digested again to find its row. Handlers do their database work inside transact,
 * which commits replies below 400 and rolls back the rest. Password hashing and checking stay
 * outside it, because transact holds the one database lock and would make other requests wait.
 */
#include "auth.h"

#include "crypto.h"
#include "routes.h"
#include "text.h"

namespace localbackend {
namespace {

constexpr millis refresh_lifetime = 30 * day_ms;
constexpr size_t max_password_length = 1024;
constexpr const char* bad_credentials = "E-mail ou senha incorretos.";

// Gives an empty string when the header is missing, names another scheme or has nothing after
// "Bearer ", which authenticate treats as no token. The scheme is compared with exact case.
std::string bearer_token(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  static constexpr std::string_view scheme = "Bearer ";
  if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) return {};
  return trim(std::string_view(header).substr(scheme.size()));
}

// Clears the user's expired access tokens first, so renewals do not pile up dead rows, and leaves
// live ones alone, so several sessions can run side by side. The plain token exists just in the
// return value; the table gets its digest. Run it inside a transaction, so that a failed insert
// also undoes the delete.
std::string issue_access_token(connection& db, const std::string& user_id, millis lifetime,
                               millis now) {
  db.prepare("DELETE FROM access_tokens WHERE user_id = ?1 AND expires_at <= ?2")
      .bind(1, user_id)
      .bind(2, now)
      .run();
  std::string token = random_token();
  db.prepare("INSERT INTO access_tokens (digest, user_id, expires_at) VALUES (?1, ?2, ?3)")
      .bind(1, token_digest(token))
      .bind(2, user_id)
      .bind(3, now + lifetime)
      .run();
  return token;
}

struct account_secret {
  std::string id;
  // Empty for an account created by account_for_email, which stores no password.
  std::optional<std::string> password_hash;
};

// Looks up by email_key, the same form both inserts store. Changing how the key is built would cut
// existing rows off from their addresses.
std::optional<account_secret> find_account(connection& db, const std::string& email) {
  auto query = db.prepare("SELECT id, password_hash FROM users WHERE email_key = ?1");
  query.bind(1, email_key(email));
  if (!query.step()) return std::nullopt;
  return account_secret{query.text(0), query.optional_text(1)};
}

reply sign_up(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"name", "email", "password", "bio"});
  if (!body.object) return body.failure;
  const json& in = *body.object;
  auto name = read_text(in, "name", nullable::no);
  auto email = read_text(in, "email", nullable::no);
  auto password = read_text(in, "password", nullable::no);
  auto bio = read_text(in, "bio", nullable::yes);
  for (const auto* check : {&name, &email, &password}) {
    if (!*check) return bad_request(check->failure());
  }
  if (!bio) return bad_request(bio.failure());
  // A field without a value becomes an empty string, so it gets the same message as a blank one.
  const std::string clean_name = name.value().value ? trim(*name.value().value) : std::string();
  const std::string clean_email = email.value().value ? trim(*email.value().value) : std::string();
  if (clean_name.empty()) return fail(400, "Informe seu nome.");
  if (code_points(clean_name) > 200) return fail(400, "O nome pode ter no máximo 200 caracteres.");
  if (!is_valid_email(clean_email)) return fail(400, "Informe um e-mail válido.");
  // The password is not trimmed, here or in log_in, so spaces count. The minimum is counted in
  // code points and the maximum in bytes: six "é" pass the minimum although they take 12 bytes in
  // UTF-8.
  const std::string secret = password.value().value.value_or("");
  if (code_points(secret) < 6) return fail(400, "A senha deve ter pelo menos 6 caracteres.");
  if (secret.size() > max_password_length) return fail(400, "A senha é longa demais.");

  // Hashing is slow on purpose; it runs before the database lock is taken.
  auto hash = hash_password(secret);
  if (!hash) {
    state.log_error("sign-up failed: " + hash.failure().text);
    return fail(500, texts::internal_error);
  }
  const std::optional<std::string> clean_bio = bio.value().value;
  return state.transact([&](connection& db) {
    // The check shares a transaction with the insert, so two sign-ups for one address cannot both
    // find it free. It comes after the hashing, whose result is dropped when the address is taken.
    if (find_account(db, clean_email)) return fail(409, "Este e-mail já está cadastrado.");
    const std::string id = new_uuid();
    const std::string now = iso_from_ms(now_ms());
    // Parameter 7 is used twice, so both timestamps start out equal.
    db.prepare(
          "INSERT INTO users (id, email, email_key, name, password_hash, bio, created_at, "
          "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)")
        .bind(1, id)
        .bind(2, clean_email)
        .bind(3, email_key(clean_email))
        .bind(4, clean_name)
        .bind(5, hash.value())
        .bind(6, clean_bio)
        .bind(7, now)
        .run();
    return created(json{{"id", id},
                        {"name", clean_name},
                        {"email", clean_email},
                        {"bio", clean_bio ? json(*clean_bio) : json(nullptr)},
                        {"timePreferences", nullptr},
                        {"createdAt", now},
                        {"updatedAt", now}});
  });
}

reply log_in(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"email", "password"});
  if (!body.object) return body.failure;
  auto email = read_text(*body.object, "email", nullable::no);
  auto password = read_text(*body.object, "password", nullable::no);
  if (!email) return bad_request(email.failure());
  if (!password) return bad_request(password.failure());
  if (!email.value().value) return bad_request(missing_field("email"));
  if (!password.value().value) return bad_request(missing_field("password"));
  const std::string& secret = *password.value().value;
  // Sign-up accepts no password this long, so it is refused before any hashing, with the same text
  // as a wrong password.
  if (secret.size() > max_password_length) return fail(401, bad_credentials);

  // The account is copied out of a short transaction, so the slow check below runs after the lock
  // is released. The ok(nullptr) reply just lets that transaction end; a database failure shows up
  // as status 500 and is passed on.
  std::optional<account_secret> account;
  const reply looked_up = state.transact([&](connection& db) {
    account = find_account(db, *email.value().value);
    return ok(nullptr);
  });
  if (looked_up.status >= 400) return looked_up;
  // An unknown address and an account without a password still go through a password check and get
  // the text of a wrong password, so the reply does not tell these cases apart.
  if (!account || !account->password_hash) {
    verify_against_dummy(secret);
    return fail(401, bad_credentials);
  }
  if (!verify_password(*account->password_hash, secret)) return fail(401, bad_credentials);
  return state.transact([&](connection& db) {
    return ok(open_session(db, account->id, state.access_token_lifetime(), now_ms()));
  });
}

reply refresh(backend_state& state, const httplib::Request& req) {
  auto body = read_object(req, {"refresh_token"});
  if (!body.object) return body.failure;
  auto token = read_text(*body.object, "refresh_token", nullable::no);
  if (!token) return bad_request(token.failure());
  if (!token.value().value) return bad_request(missing_field("refresh_token"));
  // One reading of the clock serves both the expiry check and the lifetime of the new access
  // token.
  const millis now = now_ms();
  return state.transact([&](connection& db) {
    auto query = db.prepare("SELECT user_id, expires_at FROM refresh_tokens WHERE digest = ?1");
    query.bind(1, token_digest(*token.value().value));
    // An unknown or expired refresh token is not a refused access token: 403, never 401.
    if (!query.step() || query.integer(1) <= now) {
      return fail(403, "Sessão encerrada. Entre novamente.");
    }
    // The refresh token is neither replaced nor extended: it can be used again until its own
    // expiry, so a session ends 30 days after it was opened, however often it is renewed.
    const std::string user_id = query.text(0);
    return ok(json{
        {"access_token", issue_access_token(db, user_id, state.access_token_lifetime(), now)}});
  });
}

}  // namespace

std::optional<std::string> authenticate(connection& db, const httplib::Request& req, millis now) {
  const std::string token = bearer_token(req);
  if (token.empty()) return std::nullopt;
  auto query = db.prepare("SELECT user_id, expires_at FROM access_tokens WHERE digest = ?1");
  query.bind(1, token_digest(token));
  // The row is read only if step found one. A token that expires exactly now is already refused,
  // which agrees with the deletes that drop rows with expires_at <= now.
  if (!query.step() || query.integer(1) <= now) return std::nullopt;
  return query.text(0);
}

// Starts no transaction of its own; the caller must run it inside one, so that both tokens are
// stored or neither is.
json open_session(connection& db, const std::string& user_id, millis access_lifetime, millis now) {
  // Just this user's expired refresh tokens go, so sessions opened on other devices continue.
  db.prepare("DELETE FROM refresh_tokens WHERE user_id = ?1 AND expires_at <= ?2")
      .bind(1, user_id)
      .bind(2, now)
      .run();
  const std::string refresh_token = random_token();
  db.prepare("INSERT INTO refresh_tokens (digest, user_id, expires_at) VALUES (?1, ?2, ?3)")
      .bind(1, token_digest(refresh_token))
      .bind(2, user_id)
      .bind(3, now + refresh_lifetime)
      .run();
  // The account must exist by now, as its columns are read without looking at the result of step.
  auto user = db.prepare("SELECT id, name, email FROM users WHERE id = ?1");
  user.bind(1, user_id);
  user.step();
  return json{{"access_token", issue_access_token(db, user_id, access_lifetime, now)},
              {"refresh_token", refresh_token},
              {"user", {{"id", user.text(0)}, {"name", user.text(1)}, {"email", user.text(2)}}}};
}

// An existing account is returned unchanged and the given name is ignored; the name counts only
// for a new one. The lookup and the insert belong in one transaction of the caller, or two
// sign-ins could both find the address free.
std::string account_for_email(connection& db, const std::string& email, const std::string& name,
                              millis now) {
  if (auto account = find_account(db, email)) return account->id;
  const std::string id = new_uuid();
  const std::string stamp = iso_from_ms(now);
  db.prepare(
        "INSERT INTO users (id, email, email_key, name, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?5)")
      .bind(1, id)
      .bind(2, trim(email))
      .bind(3, email_key(email))
      .bind(4, name)
      .bind(5, stamp)
      .run();
  return id;
}

// Callers of these routes may hold no live access token, so they are registered as public. The
// handlers keep a reference to state, which must outlive the server.
void add_auth_routes(httplib::Server& server, backend_state& state) {
  server.Post("/user", public_route(state, [&state](const httplib::Request& req) {
                return sign_up(state, req);
              }));
  server.Post("/user/login", public_route(state, [&state](const httplib::Request& req) {
                return log_in(state, req);
              }));
  server.Post("/user/refresh", public_route(state, [&state](const httplib::Request& req) {
                return refresh(state, req);
              }));
}

}  // namespace localbackend
