#pragma once
// One HTTP exchange with libcurl, as every caller here needs it: only the protocols named
// (redirects included), the system CA store unless a CA file is given, a connect time limit and
// an overall deadline, a limit on the body, and an end at once when the program is leaving
// (fw::runtime_stopping). Only a success answer's (2xx) body is read; of any other answer the
// status alone is reported, and a status of 400 or more ends the transfer as a failure.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/result.h"

namespace fw {

struct http_observer {
  // Once, when the body begins to arrive (or the transfer ends without one); the length when
  // the server sent one.
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  std::function<void(std::span<const std::uint8_t> chunk)> chunk;
};

struct http_request {
  std::string url;
  std::string protocols = "https";       // libcurl's list, such as "http,https"
  bool follow_redirects = false;         // at most 10, over the same protocols
  std::optional<std::string> post_body;  // sent as a POST; none: a GET
  std::vector<std::string> headers;      // "Name: value" lines
  std::string user_agent;                // empty: none sent
  std::string ca_file;                   // empty: the system CA store
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds deadline{30'000};
  // A transfer slower than one byte a second for this long ends; zero: no such limit.
  std::chrono::seconds stall_limit{0};
  // The longest body taken: an answer whose stated length is longer is refused before its body
  // is read, one without a stated length once it grows past the limit.
  std::uint64_t size_limit = 0;
};

struct http_answer {
  long status = 0;  // the last answer's status; 0 when none came
  std::vector<std::uint8_t> body;
  bool too_large = false;  // the body was past the size limit
  // What ended the transfer before it completed, in the client's words.
  std::optional<std::string> failure;
};

// Fails only when the client cannot start at all; every other outcome is in the answer.
fw::result<http_answer> http_exchange(const http_request& request,
                                      const http_observer& observer = {});

}  // namespace fw
