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

// What a development server's host and port are written with: ASCII letters, digits, hyphens and
// dots, an IPv6 address in brackets, a colon before the port. The URL parser would also take
// percent-escapes, other characters and names that are not ASCII.
bool is_plain_authority(std::string_view authority) {
  return std::all_of(authority.begin(), authority.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']';
  });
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
  // The authority as written: the parser skips any number of slashes after "http:", so it would
  // read "http:///x" as naming host x.
  const std::string_view rest = text.substr(scheme_end + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return invalid("no host");
  if (authority.find('@') != std::string_view::npos) {
    return invalid("user information is not allowed");
  }
  if (!is_plain_authority(authority)) return invalid("bad host");

  const auto parsed = url::url_parse(text);
  if (!parsed) return invalid("bad host or port");
  return parsed->href;
}

std::vector<std::string> bundle_icon_paths() {
  return {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
          "icons/icon.icns", "icons/icon.ico",    "icons/icon.png"};
}

}  // namespace velunta::config
