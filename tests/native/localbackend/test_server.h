#pragma once
// A stand-in backend on ephemeral loopback ports with an in-memory database, and a small JSON
// client for it.

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server.h"

namespace localbackend::testing {

using json = nlohmann::json;

struct answer {
  int status = 0;  // 0 = no answer
  json body;       // null when the body is empty or not JSON
  httplib::Headers headers;
};

// The header's value, empty when absent.
inline std::string header(const answer& a, const std::string& name) {
  const auto it = a.headers.find(name);
  return it == a.headers.end() ? std::string() : it->second;
}

// The consent's state in a Google `authUrl`.
inline std::string state_of(const std::string& auth_url) {
  const auto at = auth_url.find("state=");
  return at == std::string::npos ? std::string() : auth_url.substr(at + 6);
}

struct session {
  std::string access_token;
  std::string refresh_token;
  std::string user_id;
  std::string email;
};

class test_backend {
 public:
  // A file database (in the temporary data folder) instead of an in-memory one when asked; the
  // access log on standard error (std::clog) when asked.
  explicit test_backend(int access_token_seconds = 900, bool file_database = false,
                        bool test_mode = true, bool access_log = false);
  ~test_backend();

  answer call(const std::string& method, const std::string& path, const json& body = nullptr,
              const std::string& token = "", const httplib::Headers& headers = {});
  answer raw(const std::string& method, const std::string& path, const std::string& body,
             const std::string& content_type, const std::string& token = "",
             const httplib::Headers& headers = {});

  // Signs up a fresh account and logs it in.
  session sign_up(const std::string& email, const std::string& password = "segredo123",
                  const std::string& name = "Ana");

  int port() const { return server_->api_port(); }
  int consent_port() const { return server_->consent_port(); }
  // A request to the https consent pages (their certificate is self-signed).
  answer consent_page(const std::string& method, const std::string& path,
                      const httplib::Params& form = {});
  const std::string& data_dir() const { return data_dir_; }
  std::string database_path() const { return data_dir_ + "/backend.sqlite3"; }

 private:
  std::string data_dir_;
  std::unique_ptr<backend_server> server_;
};

}  // namespace localbackend::testing
