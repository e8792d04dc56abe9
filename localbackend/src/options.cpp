/*
 * Turns the command-line words into an options struct or a failure carrying the text to print.
 * parse_options walks the words once, left to right; a flag that takes a value moves the index
 * past it, and number and list values go through the two helpers below. A repeated flag overwrites
 * its earlier value. Paths still empty after the walk are filled in last.
 */
#include "options.h"

#include <charconv>
#include <cstdlib>

namespace localbackend {
namespace {

// The whole text must be a number: from_chars stops at the first character it can't use, so "80x"
// fails the end check, and a number too big for int fails through the error code.
fw::result<int> read_number(const std::string& flag, const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return fw::error{flag + " expects a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", got \"" + text + "\""};
  }
  return value;
}

// Empty pieces are dropped and spaces are kept: "a,,b" gives "a" and "b", while empty text gives
// an empty list, which replaces the default origins.
std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) items.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

}  // namespace

const char* const usage_text =
    "usage: velunta-localbackend [options]\n"
    "  --port N                 API port on 127.0.0.1 (default 3000; 0 = any free port)\n"
    "  --consent-port N         https consent pages port (default 3443; 0 = any free port)\n"
    "  --db PATH|:memory:       database file (default DATA_DIR/localbackend.sqlite3)\n"
    "  --data-dir PATH          data folder (default $XDG_DATA_HOME/velunta-localbackend)\n"
    "  --test-mode              enable the test controls under /test/\n"
    "  --access-token-ttl SECS  access-token lifetime in seconds (default 900)\n"
    "  --allowed-origins LIST   comma-separated CORS origins\n"
    "                           (default velunta://localhost,http://localhost:5173)\n"
    "  --quiet                  no access log\n";

std::string default_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/velunta-localbackend";
}

fw::result<options> parse_options(const std::vector<std::string>& args) {
  options parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves the loop's own index, so the next word is consumed whatever it looks like: "--db
    // --quiet" names a database "--quiet".
    const auto value = [&]() -> fw::result<std::string> {
      if (i + 1 >= args.size()) return fw::error{flag + " needs a value"};
      return args[++i];
    };
    if (flag == "--help" || flag == "-h") return fw::error{usage_text};
    if (flag == "--test-mode") {
      parsed.test_mode = true;
    } else if (flag == "--quiet") {
      parsed.log_requests = false;
    } else if (flag == "--port" || flag == "--consent-port" || flag == "--access-token-ttl") {
      auto text = value();
      if (!text) return text.failure();
      const bool ttl = flag == "--access-token-ttl";
      // A token lifetime runs from 1 to 31536000 seconds (365 days); ports start at 0 because that
      // asks for any free port.
      auto number = read_number(flag, text.value(), ttl ? 1 : 0, ttl ? 365 * 24 * 3600 : 65535);
      if (!number) return number.failure();
      (flag == "--port"           ? parsed.port
       : flag == "--consent-port" ? parsed.consent_port
                                  : parsed.access_token_seconds) = number.value();
    } else if (flag == "--db" || flag == "--data-dir" || flag == "--allowed-origins") {
      auto text = value();
      if (!text) return text.failure();
      if (flag == "--db") parsed.database = text.value();
      if (flag == "--data-dir") parsed.data_dir = text.value();
      if (flag == "--allowed-origins") parsed.allowed_origins = split_list(text.value());
    } else {
      return fw::error{"unknown option " + flag + "\n" + usage_text};
    }
  }
  // The folder must be settled first, as the database path builds on it: "--data-dir /tmp/x" alone
  // gives /tmp/x/localbackend.sqlite3.
  if (parsed.data_dir.empty()) parsed.data_dir = default_data_dir();
  if (parsed.database.empty()) parsed.database = parsed.data_dir + "/localbackend.sqlite3";
  return parsed;
}

}  // namespace localbackend
