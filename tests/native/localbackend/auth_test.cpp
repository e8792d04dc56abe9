/*
 * Drives the local backend through its HTTP routes: accounts, tokens, cross-origin rules, shutdown
 * and size limits. Every test starts a backend of its own, so the same e-mail can be registered in
 * each. The usual path is sign_up, which yields a session with two tokens; the access token then
 * goes with each protected call, and the refresh token is traded for a new access token at
 * /user/refresh. The expiry tests wait in real time, so they need very short token lifetimes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "test_server.h"

namespace localbackend::testing {
namespace {

// The name is stored without its outer blanks, and a null bio is accepted. The second sign-up
// differs from the first in the e-mail's case alone among what must be unique, and gets 409.
TEST(Auth, SignUpAnswersTheBareRecordAndRefusesADuplicateEmailIgnoringCase) {
  test_backend backend;
  const answer made = backend.call(
      "POST", "/user",
      {{"name", " Ana "}, {"email", "ana@example.com"}, {"password", "segredo"}, {"bio", nullptr}});
  ASSERT_EQ(made.status, 201);
  EXPECT_EQ(made.body["name"], "Ana");
  EXPECT_EQ(made.body["email"], "ana@example.com");
  EXPECT_EQ(made.body["id"].get<std::string>().size(), 36u);
  EXPECT_TRUE(made.body.contains("createdAt") && made.body.contains("updatedAt"));
  // Neither the password nor its hash may appear in the answer.
  EXPECT_FALSE(made.body.contains("password"));
  EXPECT_FALSE(made.body.contains("passwordHash"));

  const answer again = backend.call(
      "POST", "/user", {{"name", "Outra"}, {"email", "ANA@Example.com"}, {"password", "outra123"}});
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.body["message"], "Este e-mail já está cadastrado.");
}

TEST(Auth, SignUpRefusesBadInputWith400AndAPortugueseMessage) {
  test_backend backend;
  const json good{{"name", "Ana"}, {"email", "ana@example.com"}, {"password", "segredo"}};
  struct bad_case {
    const char* what;
    json body;
    const char* message;
  };
  // Each object breaks exactly one rule, so the message shows which check refused it. "12345" is
  // one character short of the minimum of 6.
  const bad_case cases[] = {
      {"e-mail without at sign",
       {{"name", "Ana"}, {"email", "ana.example.com"}, {"password", "segredo"}},
       "Informe um e-mail válido."},
      {"five-character password",
       {{"name", "Ana"}, {"email", "a@b.co"}, {"password", "12345"}},
       "A senha deve ter pelo menos 6 caracteres."},
      {"blank name",
       {{"name", "  "}, {"email", "a@b.co"}, {"password", "segredo"}},
       "Informe seu nome."},
      {"name of the wrong type",
       {{"name", 5}, {"email", "a@b.co"}, {"password", "segredo"}},
       "O campo \"name\" deve ser um texto."},
      {"unknown field",
       {{"name", "Ana"}, {"email", "a@b.co"}, {"password", "segredo"}, {"role", "admin"}},
       "Campo não permitido: \"role\"."},
      {"array body", json::array(), "O corpo da requisição deve ser um objeto JSON."},
  };
  for (const auto& c : cases) {
    const answer refused = backend.call("POST", "/user", c.body);
    EXPECT_EQ(refused.status, 400) << c.what;
    // value() gives an empty text when there is no message, so the case fails with its label
    // instead of an exception.
    EXPECT_EQ(refused.body.value("message", ""), c.message) << c.what;
  }
  // Sent with raw because call takes a finished JSON value and so cannot send broken text.
  const answer malformed = backend.raw("POST", "/user", "{\"name\": ", "application/json");
  EXPECT_EQ(malformed.status, 400);
  EXPECT_EQ(malformed.body.value("message", ""), "O corpo da requisição não é um JSON válido.");
  // None of the refusals created the account.
  EXPECT_EQ(backend.call("POST", "/user", good).status, 201);
}

TEST(Auth, LoginRefusesBadCredentialsWith401AndGivesDistinctRandomTokens) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com", "segredo123");
  // 32 bytes make ten groups of three, or 40 characters, and the last two bytes add 3 more without
  // padding: 43.
  EXPECT_EQ(ana.access_token.size(), 43u);  // 256 bits in URL-safe Base64
  EXPECT_EQ(ana.refresh_token.size(), 43u);
  EXPECT_NE(ana.access_token, ana.refresh_token);

  // A wrong password and an unknown e-mail get the same status and text, so the answer does not
  // tell whether an address is registered.
  for (const json& body : {json{{"email", "ana@example.com"}, {"password", "errada123"}},
                           json{{"email", "ninguem@example.com"}, {"password", "segredo123"}}}) {
    const answer refused = backend.call("POST", "/user/login", body);
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.body["message"], "E-mail ou senha incorretos.");
  }
  const answer login = backend.call("POST", "/user/login",
                                    {{"email", "Ana@Example.com"}, {"password", "segredo123"}});
  ASSERT_EQ(login.status, 200);
  // The whole object is compared, so an extra field in user would fail here. The e-mail comes back
  // as registered, not as typed at this login.
  EXPECT_EQ(login.body["user"],
            (json{{"id", ana.user_id}, {"name", "Ana"}, {"email", "ana@example.com"}}));
  EXPECT_NE(login.body["access_token"], ana.access_token);
}

TEST(Auth, AnExpiredAccessTokenAnswers401AndARefreshRestoresAccessRepeatedly) {
  // Access tokens last one second here. The request before the sleep proves that the token worked,
  // so the later 401 is due to its age.
  test_backend backend(1);
  const session ana = backend.sign_up("ana@example.com");
  EXPECT_EQ(backend.call("GET", "/tasks/schedules", nullptr, ana.access_token).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  const answer expired = backend.call("GET", "/tasks/schedules", nullptr, ana.access_token);
  EXPECT_EQ(expired.status, 401);
  EXPECT_TRUE(expired.body.contains("message"));

  // The same refresh token is accepted again and again (two windows may renew at once).
  for (int round = 0; round < 2; ++round) {
    const answer renewed =
        backend.call("POST", "/user/refresh", {{"refresh_token", ana.refresh_token}});
    ASSERT_EQ(renewed.status, 200);
    const std::string token = renewed.body["access_token"];
    EXPECT_EQ(backend.call("GET", "/tasks/schedules", nullptr, token).status, 200);
  }
}

TEST(Auth, OnlyARefusedAccessTokenAnswers401) {
  test_backend backend;
  backend.sign_up("ana@example.com");
  // No token, an unknown token and another authorization scheme are all refused alike.
  EXPECT_EQ(backend.call("GET", "/categories").status, 401);
  EXPECT_EQ(backend.call("GET", "/categories", nullptr, "not-a-token").status, 401);
  EXPECT_EQ(
      backend.call("GET", "/categories", nullptr, "", {{"Authorization", "Basic abc"}}).status,
      401);
  // An unknown refresh token is not an access-token problem.
  EXPECT_EQ(backend.call("POST", "/user/refresh", {{"refresh_token", "nope"}}).status, 403);
  // A request without the refresh_token field is malformed, hence 400 and not the 403 of an
  // unknown token.
  EXPECT_EQ(backend.call("POST", "/user/refresh", json::object()).status, 400);
}

TEST(Auth, TheAccessTokenLifetimeCanBeShortenedInTestMode) {
  test_backend backend;
  // Set before sign_up, so that the token issued there gets the short lifetime.
  ASSERT_EQ(backend.call("POST", "/test/access-token-lifetime", {{"seconds", 1}}).status, 204);
  const session ana = backend.sign_up("ana@example.com");
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(backend.call("GET", "/categories", nullptr, ana.access_token).status, 401);
}

TEST(Auth, PasswordsAndTokensAreNotStoredInTheClear) {
  test_backend backend(900, true);
  const session ana = backend.sign_up("ana@example.com", "segredo-muito-claro");
  std::ifstream file(backend.database_path(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // SQLite in WAL mode may keep recent commits in the -wal file only. Without reading it, the
  // searches for secrets could succeed just because the data was not in the main file yet.
  std::ifstream wal(backend.database_path() + "-wal", std::ios::binary);
  bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
  ASSERT_NE(bytes.find("ana@example.com"), std::string::npos);  // the data did reach the files
  EXPECT_EQ(bytes.find("segredo-muito-claro"), std::string::npos);
  EXPECT_EQ(bytes.find(ana.access_token), std::string::npos);
  EXPECT_EQ(bytes.find(ana.refresh_token), std::string::npos);
  // An encoded Argon2id hash starts with this marker, which shows what was stored in place of the
  // password.
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

TEST(Cors, PreflightsAreAnsweredForAllowedOriginsOnly) {
  test_backend backend;
  for (const char* origin : {"velunta://localhost", "http://localhost:5173"}) {
    const answer preflight =
        backend.call("OPTIONS", "/tasks", nullptr, "",
                     {{"Origin", origin},
                      {"Access-Control-Request-Method", "PATCH"},
                      {"Access-Control-Request-Headers", "authorization, content-type"}});
    EXPECT_EQ(preflight.status, 204) << origin;
    // Exactly one, because browsers reject an answer that repeats this header.
    EXPECT_EQ(preflight.headers.count("Access-Control-Allow-Origin"), 1u);
    EXPECT_EQ(header(preflight, "Access-Control-Allow-Origin"), origin);
    const std::string headers = header(preflight, "Access-Control-Allow-Headers");
    // find is case-sensitive, so the answer must use this spelling although the request names the
    // headers in lower case.
    EXPECT_NE(headers.find("Authorization"), std::string::npos);
    EXPECT_NE(headers.find("Content-Type"), std::string::npos);
    EXPECT_NE(header(preflight, "Access-Control-Allow-Methods").find("PATCH"), std::string::npos);
  }
  // The last origin differs from an allowed one only in its port, so origins must be compared in
  // full. "null" is what browsers send for documents without an origin of their own.
  for (const char* origin : {"https://evil.example", "null", "http://localhost:5174"}) {
    const answer refused =
        backend.call("OPTIONS", "/tasks", nullptr, "",
                     {{"Origin", origin}, {"Access-Control-Request-Method", "GET"}});
    EXPECT_EQ(refused.status, 403) << origin;
    EXPECT_TRUE(header(refused, "Access-Control-Allow-Origin").empty());
  }
}

TEST(Cors, AnswersCarryTheOriginHeaderForAllowedOriginsEvenOnErrors) {
  test_backend backend;
  const httplib::Headers allowed{{"Origin", "velunta://localhost"}};
  // Without the origin header a browser hides the answer from the page, which could then not even
  // see the 401. The unknown route below must carry it for the same reason.
  const answer unauthorised = backend.call("GET", "/tasks/schedules", nullptr, "", allowed);
  EXPECT_EQ(unauthorised.status, 401);
  EXPECT_EQ(header(unauthorised, "Access-Control-Allow-Origin"), "velunta://localhost");
  const answer missing = backend.call("GET", "/nothing/here", nullptr, "", allowed);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body.value("message", ""), "Rota não encontrada.");
  EXPECT_FALSE(header(missing, "Access-Control-Allow-Origin").empty());
  // An ordinary request from a foreign origin is checked only for the missing header; it is the
  // preflight that gets 403.
  const answer foreign =
      backend.call("GET", "/tasks/schedules", nullptr, "", {{"Origin", "https://evil.example"}});
  EXPECT_TRUE(header(foreign, "Access-Control-Allow-Origin").empty());
}

// Stopped before a request ever reached them, the servers' threads used to wait for ever.
TEST(Server, StopsWhenStoppedRightAfterStarting) {
  // Each round builds and destroys a backend without sending it a request. A thread that failed to
  // stop would show as a test that never ends.
  for (int i = 0; i < 3; ++i) test_backend backend;
}

TEST(Limits, AnOversizedBodyAnswers413WithAPortugueseMessage) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  // Well-formed JSON of 307,211 bytes sent with a valid token, which leaves its size as the reason
  // for refusal.
  const std::string big = "{\"name\":\"" + std::string(300 * 1024, 'a') + "\"}";
  const answer refused = backend.raw("POST", "/categories", big, "application/json",
                                     ana.access_token, {{"Origin", "velunta://localhost"}});
  EXPECT_EQ(refused.status, 413);
  EXPECT_EQ(refused.body.value("message", ""), "O corpo da requisição é grande demais.");
  // Not JSON at all, yet the answer is 413 and not 400, so the size is judged before the content.
  // The far larger body must get the same message as the smaller one.
  const std::string huge(11 * 1024 * 1024, 'x');
  const answer beyond = backend.raw("POST", "/tasks", huge, "application/json", ana.access_token);
  EXPECT_EQ(beyond.status, 413);
  EXPECT_EQ(beyond.body.value("message", ""), "O corpo da requisição é grande demais.");
}

}  // namespace
}  // namespace localbackend::testing
