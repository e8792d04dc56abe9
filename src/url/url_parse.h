#pragma once
// The basic URL parser for absolute URLs (no base URL), with its serialiser.

#include <optional>
#include <string>
#include <string_view>

namespace velunta::url {

struct parsed_url {
  std::string scheme;  // lower case, without the ":"
  std::string href;    // the normalised serialisation
  std::string host;    // serialised ("example.com", "127.0.0.1", "[::1]"); empty when none
  // "{scheme}://{host}" with ":{port}" when the port is not the scheme's default, for any scheme
  // (custom ones included); empty when the URL has no host or an empty one.
  std::string origin;
  bool has_credentials = false;  // a user name or a password
};

// Parses `input` (UTF-8; ill-formed bytes count as U+FFFD) as an absolute URL. Leading and
// trailing C0 controls and spaces are removed first, and so are tabs and newlines anywhere.
// None when the text is not a valid absolute URL.
std::optional<parsed_url> url_parse(std::string_view input);

}  // namespace velunta::url
