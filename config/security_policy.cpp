/*
 * Writes the content security policy as text from a list of directives. Both policies start from
 * production_directives, so a source added there reaches both, and the development one adds its
 * own sources before joining.
 */
#include "security_policy.h"

#include <string_view>
#include <vector>

#include "velunta/settings.h"

namespace velunta::config {
namespace {

struct directive {
  std::string_view name;
  std::vector<std::string> sources;
};

// For example, default-src with 'self' and frame-src with 'none' give "default-src 'self';
// frame-src 'none'", with no separator at the end.
std::string join(const std::vector<directive>& directives) {
  std::string text;
  for (const auto& d : directives) {
    if (!text.empty()) text += "; ";
    text += d.name;
    for (const auto& source : d.sources) text += " " + source;
  }
  return text;
}

std::vector<directive> production_directives() {
  // The wildcard covers subdomains, not the bare domain.
  const std::string livekit = std::string("*.") + settings::livekit_domain;
  return {
      {"default-src", {"'self'"}},
      {"script-src", {"'self'"}},
      {"style-src", {"'self'", "'unsafe-inline'", settings::font_style_host}},
      {"font-src", {"'self'", "data:", settings::font_file_host}},
      {"img-src", {"'self'", "data:", "blob:", "https:"}},
      {"media-src", {"'self'", "blob:"}},
      {"worker-src", {"'self'", "blob:"}},
      {"connect-src",
       {"'self'", "ipc:", "http://ipc.localhost", settings::backend_origin, "wss://" + livekit,
        "https://" + livekit}},
      {"frame-src", {"'none'"}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
  };
}

}  // namespace

std::string production_security_policy() { return join(production_directives()); }

// The insertion below counts positions, so connect-src must keep its first three sources in place.
std::string development_security_policy() {
  auto directives = production_directives();
  for (auto& d : directives) {
    if (d.name == "script-src") d.sources.push_back("'unsafe-inline'");
    if (d.name == "connect-src") {
      // After "http://ipc.localhost", before the backend base URL.
      d.sources.insert(d.sources.begin() + 3,
                       {"http://localhost:3000", "http://localhost:5173", "ws://localhost:5173"});
    }
  }
  return join(directives);
}

}  // namespace velunta::config
