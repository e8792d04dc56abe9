// Feeds arbitrary bytes to the URL parser. Whatever it accepts must come out well formed (a
// lower-case scheme, then ":", then printable ASCII only) and must parse again to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/url_parse.h"

namespace {

bool is_scheme(std::string_view scheme) {
  if (scheme.empty() || scheme.front() < 'a' || scheme.front() > 'z') return false;
  for (const char c : scheme) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

bool is_printable_ascii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = velunta::url::url_parse(text);
  if (!parsed) return 0;

  const std::string_view href = parsed->href;
  if (!is_scheme(parsed->scheme) || !href.starts_with(parsed->scheme) ||
      href.substr(parsed->scheme.size(), 1) != ":" || !is_printable_ascii(href)) {
    std::abort();
  }
  const auto again = velunta::url::url_parse(href);
  if (!again || again->href != parsed->href || again->scheme != parsed->scheme) std::abort();
  return 0;
}
