/*
 * Runs a real backend_server on loopback ports with a temporary folder of its own, and turns its
 * HTTP answers into plain values for the tests. JSON requests go from call() through raw(), which
 * opens a new client each time, and sign_up() is built on call(). The consent pages have their own
 * path because they are served over TLS on a second port. A request that gets no answer comes back
 * with status 0 instead of throwing.
 */
#include "test_server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace localbackend::testing {

test_backend::test_backend(int access_token_seconds, bool file_database, bool test_mode,
                           bool access_log) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "localbackend-test-XXXXXX").string();
  // mkdtemp writes the final name into the string it is given, so the pattern must be a mutable
  // local. On failure the folder stays empty, which the destructor checks. It must be set before
  // database_path(), which builds on it.
  data_dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
  options settings;
  // Port 0 lets the system pick a free port, so several backends can run at once. The numbers
  // picked are read back through port() and consent_port().
  settings.port = 0;
  settings.consent_port = 0;
  settings.database = file_database ? database_path() : ":memory:";
  settings.data_dir = data_dir_;
  settings.test_mode = test_mode;
  settings.log_requests = access_log;
  settings.access_token_seconds = access_token_seconds;
  auto started = backend_server::start(settings);
  if (!started) {
    ADD_FAILURE() << "the backend did not start: " << started.failure().text;
    // A constructor cannot return the failure, so it is recorded and a default server is put in
    // place: port() and consent_port() dereference server_ and must not meet null.
    server_ = std::make_unique<backend_server>();
    return;
  }
  server_ = std::move(started.value());
}

test_backend::~test_backend() {
  // The server has to stop before its folder is removed, since a file database lives in it.
  server_.reset();
  std::error_code ignored;
  if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ignored);
}

answer test_backend::raw(const std::string& method, const std::string& path,
                         const std::string& body, const std::string& content_type,
                         const std::string& token, const httplib::Headers& headers) {
  httplib::Client client("127.0.0.1", port());
  client.set_read_timeout(30, 0);
  httplib::Headers all = headers;
  if (!token.empty()) all.emplace("Authorization", "Bearer " + token);
  // Starting from an error means a method not listed below ends as status 0, like a failed
  // connection.
  httplib::Result result(nullptr, httplib::Error::Unknown);
  if (method == "GET") {
    result = client.Get(path, all);
  } else if (method == "POST") {
    result = client.Post(path, all, body, content_type);
  } else if (method == "PUT") {
    result = client.Put(path, all, body, content_type);
  } else if (method == "PATCH") {
    result = client.Patch(path, all, body, content_type);
  } else if (method == "DELETE") {
    result = client.Delete(path, all, body, content_type);
  } else if (method == "OPTIONS") {
    result = client.Options(path, all);
  }
  answer out;
  if (!result) return out;
  out.status = result->status;
  out.headers = result->headers;
  // With exceptions off, text that is not JSON parses to a discarded value, which the next line
  // turns into null.
  if (!result->body.empty()) out.body = json::parse(result->body, nullptr, false);
  if (out.body.is_discarded()) out.body = nullptr;
  return out;
}

answer test_backend::call(const std::string& method, const std::string& path, const json& body,
                          const std::string& token, const httplib::Headers& headers) {
  // A null body is sent as no text at all, since dump() would send the word null.
  return raw(method, path, body.is_null() ? std::string() : body.dump(), "application/json", token,
             headers);
}

answer test_backend::consent_page(const std::string& method, const std::string& path,
                                  const httplib::Params& form) {
  httplib::SSLClient client("localhost", consent_port());
  client.enable_server_certificate_verification(false);
  auto result = method == "POST" ? client.Post(path, form) : client.Get(path);
  answer out;
  if (!result) return out;
  out.status = result->status;
  out.headers = result->headers;
  out.body = result->body;
  return out;
}

session test_backend::sign_up(const std::string& email, const std::string& password,
                              const std::string& name) {
  const answer made =
      call("POST", "/user", {{"name", name}, {"email", email}, {"password", password}});
  EXPECT_EQ(made.status, 201) << made.body.dump();
  const answer login = call("POST", "/user/login", {{"email", email}, {"password", password}});
  EXPECT_EQ(login.status, 200) << login.body.dump();
  session out;
  // Stops here because the reads below need the login's user object. The caller gets an empty
  // session, and the failure is already recorded.
  if (login.status != 200) return out;
  out.access_token = login.body.value("access_token", "");
  out.refresh_token = login.body.value("refresh_token", "");
  out.user_id = login.body["user"].value("id", "");
  out.email = email;
  return out;
}

}  // namespace localbackend::testing
