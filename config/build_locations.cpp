#include "build_locations.h"

#include <algorithm>
#include <cctype>

namespace velunta::config {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

template <class Accepts>
bool all_of(std::string_view text, Accepts accepts) {
  return std::all_of(text.begin(), text.end(), [&](unsigned char c) { return accepts(c); });
}

bool is_host_char(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; }
bool is_ipv6_char(unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }
bool is_digit(unsigned char c) { return std::isdigit(c) != 0; }

}  // namespace

fw::result<std::string> parse_development_url(std::string_view text) {
  const auto invalid = [&](std::string_view why) {
    return fw::error{"invalid development URL \"" + std::string(text) + "\": " + std::string(why)};
  };
  if (std::any_of(text.begin(), text.end(),
                  [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
    return invalid("it contains a space or a control character");
  }
  const std::size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) return invalid("no scheme");
  const std::string scheme = lower(text.substr(0, scheme_end));
  if (scheme != "http" && scheme != "https") return invalid("the scheme must be http or https");

  std::string_view rest = text.substr(scheme_end + 3);
  const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authority_end);
  const std::string_view tail = rest.substr(authority_end);
  if (authority.find('@') != std::string_view::npos)
    return invalid("user information is not allowed");

  std::string_view host = authority;
  std::string_view port;
  if (host.starts_with("[")) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return invalid("unclosed IPv6 address");
    const std::string_view address = host.substr(1, close - 1);
    if (address.empty() || !all_of(address, is_ipv6_char)) {
      return invalid("bad IPv6 address");
    }
    std::string_view after = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!after.empty()) {
      if (!after.starts_with(":")) return invalid("bad port");
      port = after.substr(1);
    }
  } else {
    const std::size_t colon = host.rfind(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
    }
    if (host.empty()) return invalid("no host");
    if (!all_of(host, is_host_char)) return invalid("bad host");
  }
  // An empty port (":" alone) means the scheme's default.
  int port_number = scheme == "https" ? 443 : 80;
  if (!port.empty()) {
    if (port.size() > 5 || !all_of(port, is_digit)) return invalid("bad port");
    port_number = std::stoi(std::string(port));
    if (port_number > 65535) return invalid("bad port");
  }

  std::string normalised = scheme + "://" + lower(host);
  if (port_number != (scheme == "https" ? 443 : 80))
    normalised += ":" + std::to_string(port_number);
  if (!tail.starts_with("/")) normalised += "/";
  normalised += tail;
  return normalised;
}

std::vector<std::string> bundle_icon_paths() {
  return {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
          "icons/icon.icns", "icons/icon.ico",    "icons/icon.png"};
}

}  // namespace velunta::config
