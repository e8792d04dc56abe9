#pragma once
// Answers a request of the asset origin from the compiled-in table. Pure: the URI scheme handler
// turns the answer into a response.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/app_context.h"
#include "framework/result.h"

namespace fw {

struct asset_response {
  int status = 200;
  std::string mime_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // decompressed
};

// The path is looked up as is ("/" meaning "/index.html"), then with ".html" appended, then
// with "/index.html" appended; a path that names nothing is answered with "/index.html", so every
// route of the single page loads it. A query or fragment is ignored. HTML answers carry the
// content security policy. Fails only on a broken table (no "/index.html", or an entry that does
// not decompress).
result<asset_response> serve_asset(const app_context& context, std::string_view request_path);

// From the file name, or from the content when the name says nothing.
std::string mime_type_of(std::string_view path, std::string_view content);

// `policy` with `sources` appended to its "script-src" directive (unchanged when it has none).
std::string policy_with_script_sources(std::string_view policy,
                                       const std::vector<std::string>& sources);

}  // namespace fw
