#pragma once
// The updater's HTTPS GET: https only (redirects included), the system CA store unless a CA file
// is given, the body kept in memory up to a limit and reported chunk by chunk. A transfer ends at
// its deadline, and at once when the program is leaving (fw::runtime_stopping).

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/io/http_exchange.h"
#include "framework/result.h"

namespace fw {

struct download_options {
  std::string ca_file;      // empty: the system CA store
  std::string accept = {};  // the Accept header; empty: none
  // The longest body taken: an answer whose stated length is longer is refused before its body
  // is read, one without a stated length once it grows past the limit.
  std::uint64_t size_limit = 0;
  // The longest a transfer may take in all, so that none outlives its use however slowly the
  // server sends: at the slowest rate a package is worth waiting for (about 70 KiB/s for the
  // largest package); a feed sets its own, shorter one.
  std::chrono::seconds deadline{15 * 60};
  std::string user_agent = {};  // empty: none sent
};

fw::result<std::vector<std::uint8_t>> https_get(const std::string& url,
                                                const download_options& options,
                                                const http_observer& observer = {});

}  // namespace fw
