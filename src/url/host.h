#pragma once
// The host of a URL's authority: a domain, an IPv4 or IPv6 address, or (for schemes other than
// the special ones) an opaque host.

#include <optional>
#include <string>
#include <string_view>

namespace velunta::url {

// Parses a host and answers its serialisation: "example.com", "127.0.0.1", "[::1]", or the
// percent-encoded opaque host. None when the host is invalid.
std::optional<std::string> host_parse(std::u32string_view input, bool is_opaque);

}  // namespace velunta::url
