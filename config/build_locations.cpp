#include "build_locations.h"

#include <algorithm>
#include <cctype>

#include "url/url_parse.h"

namespace velunta::config {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A host as the URL parser writes it that a development server can have: a name of letters,
// digits, hyphens and dots, or an IPv6 address in brackets.
bool is_plain_host(std::string_view host) {
  if (host.starts_with("[")) return true;
  return std::all_of(host.begin(), host.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

}  // namespace

fw::result<std::string> parse_development_url(std::string_view text) {
  const auto invalid = [&](std::string_view why) {
    return fw::error{"invalid development URL \"" + std::string(text) + "\": " + std::string(why)};
  };
  // The URL parser would drop blanks and controls; here they are a mistake.
  if (std::any_of(text.begin(), text.end(),
                  [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
    return invalid("it contains a space or a control character");
  }
  const std::size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) return invalid("no scheme");
  const std::string scheme = lower(text.substr(0, scheme_end));
  if (scheme != "http" && scheme != "https") return invalid("the scheme must be http or https");
  // The parser skips any number of slashes after "http:", so "http:///x" would name host x.
  const std::string_view after_slashes = text.substr(scheme_end + 3);
  if (after_slashes.empty() || after_slashes.find_first_of("/?#") == 0) return invalid("no host");

  const auto parsed = url::url_parse(text);
  if (!parsed) return invalid("bad host or port");
  if (parsed->has_credentials) return invalid("user information is not allowed");
  if (!is_plain_host(parsed->host)) return invalid("bad host");
  return parsed->href;
}

std::vector<std::string> bundle_icon_paths() {
  return {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
          "icons/icon.icns", "icons/icon.ico",    "icons/icon.png"};
}

}  // namespace velunta::config
