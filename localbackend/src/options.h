#pragma once
// The server's settings, from the command line.

#include <string>
#include <vector>

#include "framework/result.h"

namespace localbackend {

struct options {
  int port = 3000;          // the API, on 127.0.0.1; 0 = any free port
  int consent_port = 3443;  // the https consent pages, on 127.0.0.1; 0 = any free port
  std::string database;     // a file path, or ":memory:"
  std::string data_dir;     // where the database file and the consent certificate live
  bool test_mode = false;   // enables the /test/... controls
  int access_token_seconds = 15 * 60;
  std::vector<std::string> allowed_origins{"velunta://localhost", "http://localhost:5173"};
  bool log_requests = true;
};

// The data folder: $XDG_DATA_HOME (else ~/.local/share) joined with "velunta-localbackend".
std::string default_data_dir();

extern const char* const usage_text;

// Reads the flags; "--help" fails with the usage text.
fw::result<options> parse_options(const std::vector<std::string>& args);

}  // namespace localbackend
